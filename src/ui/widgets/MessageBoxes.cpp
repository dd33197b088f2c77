/*
 * Wraps QMessageBox so that every kind of message shares one helper, which builds a modal box with
 * the given icon, caption, buttons and default button and returns the result of exec. The two
 * question forms turn that result into true only for Yes; the others ignore it.
 */
#include "ui/widgets/MessageBoxes.h"

#include <QMessageBox>

namespace MessageBoxes {

static int show(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // The box lives on the stack and exec blocks until it is answered.
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

void warning(QWidget *parent, const QString &text, const QString &caption)
{
    show(parent, QMessageBox::Warning, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void information(QWidget *parent, const QString &text, const QString &caption)
{
    show(parent, QMessageBox::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void critical(QWidget *parent, const QString &text, const QString &caption)
{
    show(parent, QMessageBox::Critical, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool question(QWidget *parent, const QString &text, const QString &caption)
{
    // Any result other than Yes gives false.
    return show(parent, QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool warningQuestion(QWidget *parent, const QString &text, const QString &caption)
{
    return show(parent, QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

} // namespace MessageBoxes
