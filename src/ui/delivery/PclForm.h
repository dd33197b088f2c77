#pragma once

#include "report/NoteReport.h"

#include <QDialog>

class AppContext;
class DataGrid;
class NoteListModel;
class QButtonGroup;
class QLineEdit;
class QPushButton;

// "批量处理": one status, delete or print for every marked note.
class PclForm : public QDialog
{
    Q_OBJECT

public:
    explicit PclForm(AppContext *context, QWidget *parent = nullptr);

    NoteListModel *notes() const { return m_notes; }
    void chooseAction(int choice);
    void runAction();
    void toggleSelectAll();

    // Where "批量打印" sends each filled note; the default printer unless replaced (tests).
    void setNoteOutput(NoteReport::Output output) { m_noteOutput = std::move(output); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reloadList();

    AppContext *m_context;
    NoteListModel *m_notes;
    DataGrid *m_grid;
    QLineEdit *m_ledit;
    QPushButton *m_pbtn;
    QButtonGroup *m_choices;
    NoteReport::Output m_noteOutput;
};
