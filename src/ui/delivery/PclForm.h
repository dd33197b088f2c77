#pragma once

#include "report/NoteReport.h"

#include <QDialog>

class AppContext;
class DataGrid;
class NoteListModel;
class NotePrintFlow;
class QButtonGroup;
class QLineEdit;
class QPushButton;

// The batch screen "批量处理" (pclForm): one status, delete or print for every marked note.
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
    void setNoteOutput(NoteReport::Output output);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reloadList();

    AppContext *m_context;
    NoteListModel *m_notes;
    DataGrid *m_noteGrid;           // pclgrid
    QLineEdit *m_searchEdit;        // LEDIT
    QPushButton *m_selectAllButton; // pbtn
    QButtonGroup *m_choices;        // zt
    NotePrintFlow *m_printFlow;
};
