#pragma once

#include <QMenu>

class AppContext;
class RegisterNoteGrid;

// The note grid's menu "editztMENU": the seven statuses and "删除", acting on the grid's current
// note through the register's core operations. Refusals are shown over the page (the menu's parent).
class RegisterStatusMenu : public QMenu
{
    Q_OBJECT

public:
    RegisterStatusMenu(AppContext *context, RegisterNoteGrid *notes, QWidget *page);

    void setStatus(const QString &status);
    void deleteNote();

signals:
    // The current note's status was set, or the note deleted.
    void noteChanged();

private:
    AppContext *m_context;
    RegisterNoteGrid *m_notes;
};
