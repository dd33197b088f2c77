#pragma once

#include <QString>

class QWidget;

// Every message box kind the screens show, with the program's own captions and icons.
namespace MessageBoxes {

inline QString infoCaption() { return QStringLiteral("信息"); }

// Warnings and refusals: caption "信息" (unless given), warning icon, OK.
void warning(QWidget *parent, const QString &text, const QString &caption = infoCaption());

// Confirmations of a finished action ("资料已保存!"): information icon, OK.
void information(QWidget *parent, const QString &text, const QString &caption = infoCaption());

// Failures: error icon, OK.
void critical(QWidget *parent, const QString &text, const QString &caption = infoCaption());

// Yes/No question; true when the user answers Yes. No is the default answer.
bool question(QWidget *parent, const QString &text, const QString &caption = infoCaption());

// A Yes/No question about something that cannot simply be taken back: warning icon, No the default.
bool warningQuestion(QWidget *parent, const QString &text, const QString &caption = infoCaption());

} // namespace MessageBoxes
