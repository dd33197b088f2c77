/*
 * Polls every 10 ms for the active modal QMessageBox. It records each box's title, text and icon
 * once and presses a button on it; texts returns the recorded texts in order.
 */
#include "support/MessageBoxCloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

MessageBoxCloser::MessageBoxCloser(QMessageBox::StandardButton answer, QObject *parent)
    : QObject(parent), m_answer(answer)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxCloser::closeActiveBox);
    m_timer.start();
}

QStringList MessageBoxCloser::texts() const
{
    QStringList result;
    for (const Box &box : m_boxes)
        result << box.text;
    return result;
}

void MessageBoxCloser::closeActiveBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // The property marks a box already handled, so a box still visible on the next tick is neither
    // recorded nor pressed twice.
    if (!box || !box->isVisible() || box->property("closerSeen").toBool())
        return;
    box->setProperty("closerSeen", true);
    m_boxes.append({box->windowTitle(), box->text(), box->icon()});

    // Buttons are tried in order: the chosen answer, then the escape button, the default button
    // and the first button; with none at all the box is rejected.
    QAbstractButton *button = m_answer != QMessageBox::NoButton ? box->button(m_answer) : nullptr;
    if (!button)
        button = box->escapeButton();
    if (!button)
        button = box->defaultButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().constFirst();
    if (button)
        button->click();
    else
        box->reject();
}
