#pragma once

#include <QMenu>

class AppContext;
class NoteLinesModel;
class RegisterLineGrid;
class RegisterNoteGrid;

// The line grid's menu "mxxgpop": "增加", "修改", "删除" and "保存" on the lines of the current
// note, which only an unprinted note allows. Refusals are shown over the page (the menu's parent).
class RegisterLineMenu : public QMenu
{
    Q_OBJECT

public:
    RegisterLineMenu(AppContext *context, RegisterNoteGrid *notes, RegisterLineGrid *linesGrid, NoteLinesModel *lines,
                     QWidget *page);

    void addLine();
    void editLine();
    void deleteLine();
    void saveLines();

signals:
    // The lines and the note's totals were written.
    void linesSaved();

private:
    // Shows the refusal and locks the grid; true when there was one.
    bool refused(const QString &refusal);

    AppContext *m_context;
    RegisterNoteGrid *m_notes;
    RegisterLineGrid *m_linesGrid;
    NoteLinesModel *m_lines;
};
