#pragma once

#include <QString>

class QWidget;

// QTest::keyClicks cannot type Chinese; this commits the text the way an input method does.
namespace ChineseTyping {

// Sends text as an input-method commit to widget (an editable combo box types into its line edit).
void commit(QWidget *widget, const QString &text);

// Clears a line edit (or an editable combo box) first, then commits text.
void replace(QWidget *widget, const QString &text);

} // namespace ChineseTyping
