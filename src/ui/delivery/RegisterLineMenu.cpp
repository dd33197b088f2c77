/*
 * Provides the context menu of the register's line grid, acting on the lines of the note that is
 * current in the note grid. Before acting, add, edit and delete ask Register for a refusal string
 * for that note. A refusal locks the grid and is shown; otherwise add and edit unlock the grid so
 * the lines model takes input. Delete writes to the database at once. Added and edited lines reach
 * it only through "保存", which sends the model's changed lines and then emits linesSaved.
 */
#include "ui/delivery/RegisterLineMenu.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/delivery/NoteLinesModel.h"
#include "core/delivery/Register.h"
#include "ui/delivery/RegisterLineGrid.h"
#include "ui/delivery/RegisterNoteGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QTableView>

RegisterLineMenu::RegisterLineMenu(AppContext *context, RegisterNoteGrid *notes, RegisterLineGrid *linesGrid,
                                   NoteLinesModel *lines, QWidget *page)
    : QMenu(page), m_context(context), m_notes(notes), m_linesGrid(linesGrid), m_lines(lines)
{
    setObjectName(QStringLiteral("mxxgpop"));
    addAction(QStringLiteral("增加"), this, &RegisterLineMenu::addLine);
    addAction(QStringLiteral("修改"), this, &RegisterLineMenu::editLine);
    addAction(QStringLiteral("删除"), this, &RegisterLineMenu::deleteLine);
    addSeparator();
    addAction(QStringLiteral("保存"), this, &RegisterLineMenu::saveLines);

    QTableView *view = linesGrid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped from the viewport to the
    // screen for the popup.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &pos) { popup(view->viewport()->mapToGlobal(pos)); });
}

bool RegisterLineMenu::refused(const QString &refusal)
{
    // An empty refusal means the action is allowed.
    if (refusal.isEmpty())
        return false;
    m_linesGrid->lock();
    MessageBoxes::warning(parentWidget(), refusal);
    return true;
}

void RegisterLineMenu::addLine()
{
    const qint64 psid = m_notes->currentPsid();
    // 0 is the note grid's value for no current note.
    if (psid == 0)
        return;
    Register notesRegister(m_context->db());
    if (refused(notesRegister.lineRefusal(psid, Register::LineAction::Add)))
        return;
    // The grid is unlocked before appending so the new row can be typed into, and the cursor goes
    // to 商品编号 of the returned row.
    m_linesGrid->unlock();
    const int row = m_lines->appendLine(notesRegister.newLine(psid));
    m_linesGrid->setCurrentSourceRow(row, QStringLiteral("商品编号"));
}

void RegisterLineMenu::editLine()
{
    const qint64 psid = m_notes->currentPsid();
    if (psid == 0)
        return;
    if (refused(Register(m_context->db()).lineRefusal(psid, Register::LineAction::Edit)))
        return;
    // Edit only lifts the lock; the changes stay in the model until saveLines.
    m_linesGrid->unlock();
}

void RegisterLineMenu::deleteLine()
{
    const qint64 psid = m_notes->currentPsid();
    const int row = m_linesGrid->currentSourceRow();
    if (psid == 0 || row < 0)
        return;
    Register notesRegister(m_context->db());
    if (refused(notesRegister.lineRefusal(psid, Register::LineAction::Delete)))
        return;
    if (!MessageBoxes::question(parentWidget(), QStringLiteral("您真的要删除这个商品吗?")))
        return;
    try {
        // A row without spid has no stored line, so it is only removed from the model. A stored
        // line is deleted in the database first, and if that throws, the row stays.
        if (!m_lines->spid(row).isNull())
            notesRegister.deleteLine(psid, m_lines->spid(row).toLongLong());
        m_lines->dropRow(row);
    } catch (const CoreError &error) {
        MessageBoxes::warning(parentWidget(), error.userMessage());
    }
}

void RegisterLineMenu::saveLines()
{
    const qint64 psid = m_notes->currentPsid();
    if (psid == 0)
        return;
    try {
        // On a failure linesSaved is not emitted, so the page does not reload and the unsaved
        // edits stay in the model.
        Register(m_context->db()).saveLines(psid, m_lines->changedLines());
    } catch (const CoreError &error) {
        MessageBoxes::warning(parentWidget(), error.userMessage());
        return;
    }
    emit linesSaved();
}
