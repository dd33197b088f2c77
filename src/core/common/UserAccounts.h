#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The users of usertable, and the rule that keeps the program open to somebody: a change of
// users (delete, a new right) that would leave no user with the right 管理 is refused, since only
// 管理 opens system and interface settings and gives rights to others.
namespace UserAccounts {

struct Account
{
    QVariant id;
    QString name;
    QString right; // 权限 as stored; "管理" is compared exactly, as every rights check does
};

// The name a note is stamped with (签回人员): the logged-in user's own 用户 as stored (the typed
// name may differ in case and blanks), or the typed name when that row is gone.
QString stampName(const QSqlDatabase &db, const QVariant &userId, const QString &loginName);

// The users of usertable as stored now.
QList<Account> stored(const QSqlDatabase &db);

// The refusal for going from the users before to the users after, or nothing when a user with
// 管理 remains (or there was none before, so nothing is taken away).
std::optional<QString> lastAdminRefusal(const QList<Account> &before, const QList<Account> &after);

// Runs write (the pending changes of the user list) in one transaction and keeps it only when
// a user with 管理 remains; returns the refusal when not, with nothing written. Errors of write
// (CoreError) roll back too and go on to the caller.
std::optional<QString> writeKeepingAnAdmin(const QSqlDatabase &db, const std::function<void()> &write);

} // namespace UserAccounts
