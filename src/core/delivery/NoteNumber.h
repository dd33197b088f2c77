#pragma once

#include "core/common/Numbering.h"

#include <QDate>
#include <QSqlDatabase>
#include <optional>

// The number box of the entry page.
namespace NoteNumber {

// The next generated number by the firm's rule; nullopt when numbers are typed by hand
// (the box then keeps what the clerk types) or the rule gives none.
std::optional<Numbering::Shown> nextShown(const QSqlDatabase &db, const QDate &today = QDate::currentDate());

bool typedByHand(const QSqlDatabase &db);

} // namespace NoteNumber
