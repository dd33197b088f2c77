#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The seven values of shd.状态 and what each means for the note's quantities.
namespace NoteStatus {

inline const QString unprinted = QStringLiteral("未打印");
inline const QString printed = QStringLiteral("已打印");
inline const QString signedBack = QStringLiteral("已签回");
inline const QString paid = QStringLiteral("已收款");
inline const QString posted = QStringLiteral("已过账");
inline const QString voided = QStringLiteral("已作废");
inline const QString outsourced = QStringLiteral("外发单");

QStringList all();

// A note has taken its quantities in every status but 未打印 and 已作废, also an unknown one.
bool takesQuantities(const QString &status);

// Row colour shared by the register and the batch screen; invalid for an unknown status.
QColor colour(const QString &status);

} // namespace NoteStatus
