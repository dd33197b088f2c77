/*
 * Builds the note grid's context menu and applies its choices to the grid's current note. Each
 * status action calls setStatus with its status constant; 删除 calls deleteNote. Both skip a zero
 * psid and go through Register. They emit noteChanged only after the database step succeeded; a
 * CoreError or refusal shows a warning and emits nothing.
 */
#include "ui/delivery/RegisterStatusMenu.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/UserAccounts.h"
#include "core/delivery/NoteStatus.h"
#include "core/delivery/Register.h"
#include "ui/delivery/RegisterNoteGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QTableView>

RegisterStatusMenu::RegisterStatusMenu(AppContext *context, RegisterNoteGrid *notes, QWidget *page)
    : QMenu(page), m_context(context), m_notes(notes)
{
    setObjectName(QStringLiteral("editztMENU"));
    const QList<QPair<QString, QString>> items = {
        {QStringLiteral("未打印 &W"), NoteStatus::unprinted}, {QStringLiteral("已打印 &Y"), NoteStatus::printed},
        {QStringLiteral("已签回 &Q"), NoteStatus::signedBack}, {QStringLiteral("已收款 &S"), NoteStatus::paid},
        {QStringLiteral("已过账 &G"), NoteStatus::posted},    {QStringLiteral("已作废 &F"), NoteStatus::voided},
        {QStringLiteral("外发单 &E"), NoteStatus::outsourced}};
    for (const auto &[text, status] : items)
        addAction(text, this, [this, status = status] { setStatus(status); });
    addAction(QStringLiteral("删除   &D"), this, &RegisterStatusMenu::deleteNote);

    QTableView *view = notes->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &pos) { popup(view->viewport()->mapToGlobal(pos)); });
}

void RegisterStatusMenu::setStatus(const QString &status)
{
    const qint64 psid = m_notes->currentPsid();
    if (psid == 0)
        return;
    try {
        // The stamp name is looked up first, so if that lookup throws the status is left
        // untouched; the log line is written only after setStatus returned.
        const QString stamp = UserAccounts::stampName(m_context->db(), m_context->userId(), m_context->loginName());
        Register(m_context->db()).setStatus(psid, status, m_context->userRight(), stamp);
        m_context->log(QStringLiteral("送货单记录-") + status);
    } catch (const CoreError &error) {
        MessageBoxes::warning(parentWidget(), error.userMessage());
        return;
    }
    emit noteChanged();
}

void RegisterStatusMenu::deleteNote()
{
    const qint64 psid = m_notes->currentPsid();
    if (psid == 0)
        return;
    Register notesRegister(m_context->db());
    try {
        // Refused before the question: the clerk is not asked about a note that cannot go.
        const QString refusal = notesRegister.deleteRefusal(psid);
        if (!refusal.isEmpty()) {
            MessageBoxes::warning(parentWidget(), refusal);
            return;
        }
        if (!MessageBoxes::question(parentWidget(), QStringLiteral("您是否真的要删除这笔送货单记录吗?"),
                                    QStringLiteral("提示信息")))
            return;
        notesRegister.deleteNote(psid);
    } catch (const CoreError &error) {
        MessageBoxes::warning(parentWidget(), error.userMessage());
        return;
    }
    emit noteChanged();
}
