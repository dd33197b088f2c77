/*
 * Reads the accounts of usertable and guards writes to them so that a 管理 account survives.
 * writeKeepingAnAdmin takes the accounts, runs the caller's write, takes them again, and commits
 * only when lastAdminRefusal finds that no remaining admin was lost.
 */
#include "core/common/UserAccounts.h"

#include "core/common/Rights.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

#include <QStringList>

namespace UserAccounts {

namespace {

QStringList adminNames(const QList<Account> &accounts)
{
    QStringList names;
    for (const Account &account : accounts) {
        // An exact match, so "管理 " with a trailing blank does not count as an admin.
        if (account.right == Rights::admin)
            names << account.name;
    }
    return names;
}

} // namespace

QString stampName(const QSqlDatabase &db, const QVariant &userId, const QString &loginName)
{
    const QVariant name = Sql::scalar(db, QStringLiteral("SELECT 用户 FROM usertable WHERE id = :id"), {{":id", userId}});
    return name.isNull() ? loginName : name.toString();
}

QList<Account> stored(const QSqlDatabase &db)
{
    QList<Account> accounts;
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT id, 用户, 权限 FROM usertable ORDER BY 用户, id"));
    while (query.next())
        accounts.append({query.value(0), query.value(1).toString(), query.value(2).toString()});
    return accounts;
}

std::optional<QString> lastAdminRefusal(const QList<Account> &before, const QList<Account> &after)
{
    const QStringList admins = adminNames(before);
    // If there were no admins before, nothing is taken away; any admin after, even a different
    // one, passes. Demoting A while promoting B is therefore allowed.
    if (admins.isEmpty() || !adminNames(after).isEmpty())
        return std::nullopt;
    // With admins A and B the list reads “A”、“B”; the wording then depends on whether there was
    // one admin or several.
    const QString who = QStringLiteral("“%1”").arg(admins.join(QStringLiteral("”、“")));
    return (admins.size() == 1 ? QStringLiteral("%1是最后一个有管理权限的用户，不能删除，也不能改为其它权限。")
                               : QStringLiteral("%1是仅有的管理权限用户，不能全部删除或改为其它权限。"))
               .arg(who)
           + QStringLiteral("\n至少要保留一个管理权限用户，请先给另一个用户管理权限。");
}

std::optional<QString> writeKeepingAnAdmin(const QSqlDatabase &db, const std::function<void()> &write)
{
    TransactionGuard guard(db);
    const QList<Account> before = stored(db);
    write();
    // The check uses the accounts as stored inside the transaction, so a change made meanwhile by
    // another copy is counted.
    if (auto refusal = lastAdminRefusal(before, stored(db)))
        return refusal; // the guard rolls the changes back
    guard.commit();
    return std::nullopt;
}

} // namespace UserAccounts
