#pragma once

#include <QSqlDatabase>
#include <QString>

// A desk is one running copy of the program: several clerks on one shared database each keep their
// own half-written notes (working lines) and their own ticks in the register.
namespace Desk {

// The file in the program folder that keeps the desk's key.
inline const QString fileName = QStringLiteral("desk.ini");

// The key of the copy using this program folder: made once and kept in the folder, so it is the
// same after a restart and different for another PC or another folder. CoreError when it can be
// neither read nor kept.
QString keyIn(const QString &programFolder);

// Working lines and ticks kept from before desks become this desk's, in one transaction: the first
// desk to open the database after the upgrade takes them over.
void takeOverUnowned(const QSqlDatabase &db, const QString &desk);

} // namespace Desk
