/*
 * Drives text into widgets through input-method events: an editable combo box is redirected to its
 * line edit, the receiver is focused and sent a commit string, and replace first empties a line
 * edit.
 */
#include "support/ChineseTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace ChineseTyping {

static QWidget *target(QWidget *widget)
{
    if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit())
        return combo->lineEdit();
    return widget;
}

void commit(QWidget *widget, const QString &text)
{
    QWidget *receiver = target(widget);
    receiver->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(receiver, &event);
}

void replace(QWidget *widget, const QString &text)
{
    // Deleting a selection emits textEdited, as a user's clearing would.
    if (auto *edit = qobject_cast<QLineEdit *>(target(widget))) {
        edit->selectAll();
        edit->del();
    }
    // An empty text only clears; no empty commit is sent.
    if (!text.isEmpty())
        commit(widget, text);
}

} // namespace ChineseTyping
