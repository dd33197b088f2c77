#include "core/common/UserListModel.h"

#include "core/common/CoreError.h"
#include "core/common/Passwords.h"

#include <QSqlError>

UserListModel::UserListModel(const QSqlDatabase &db, QObject *parent)
    : QSqlTableModel(parent, db)
{
    setTable(QStringLiteral("usertable"));
    setEditStrategy(QSqlTableModel::OnManualSubmit);
}

QString UserListModel::orderByClause() const
{
    return QStringLiteral("ORDER BY 用户, 权限, id");
}

QPersistentModelIndex UserListModel::passwordCell(int row) const
{
    return QPersistentModelIndex(index(row, fieldIndex(QStringLiteral("密码"))));
}

void UserListModel::setTypedPassword(int row, const QString &typed)
{
    if (row >= 0 && row < rowCount())
        m_typedPasswords.insert(passwordCell(row), typed);
}

QString UserListModel::typedPassword(int row) const
{
    return row >= 0 ? m_typedPasswords.value(passwordCell(row)) : QString();
}

bool UserListModel::hasPendingChanges() const
{
    return isDirty() || !m_typedPasswords.isEmpty();
}

QList<UserAccounts::Account> UserListModel::pendingAccounts() const
{
    QList<UserAccounts::Account> accounts;
    for (int row = 0; row < rowCount(); ++row) {
        // QSqlTableModel marks a row deleted but not yet written with "!" in its vertical header.
        if (headerData(row, Qt::Vertical).toString() == QStringLiteral("!"))
            continue;
        auto value = [&](const QString &column) { return data(index(row, fieldIndex(column))).toString(); };
        accounts.append({row, value(QStringLiteral("用户")), value(QStringLiteral("权限"))});
    }
    return accounts;
}

std::optional<QString> UserListModel::rightChangeRefusal(int row, const QString &right) const
{
    QList<UserAccounts::Account> after = pendingAccounts();
    for (UserAccounts::Account &account : after) {
        if (account.id == QVariant(row))
            account.right = right;
    }
    return UserAccounts::lastAdminRefusal(pendingAccounts(), after);
}

std::optional<QString> UserListModel::removalRefusal(int row) const
{
    QList<UserAccounts::Account> after = pendingAccounts();
    after.removeIf([row](const UserAccounts::Account &account) { return account.id == QVariant(row); });
    return UserAccounts::lastAdminRefusal(pendingAccounts(), after);
}

UserListModel::SaveResult UserListModel::save()
{
    const QSqlDatabase db = database();
    if (auto refusal = UserAccounts::lastAdminRefusal(UserAccounts::stored(db), pendingAccounts()))
        return {refusal, false};
    const int passwordColumn = fieldIndex(QStringLiteral("密码"));
    auto refusal = UserAccounts::writeKeepingAnAdmin(db, [&] {
        for (auto it = m_typedPasswords.cbegin(); it != m_typedPasswords.cend(); ++it) {
            if (!it.key().isValid())
                continue;
            const QString typed = it.value().trimmed();
            setData(index(it.key().row(), passwordColumn), typed.isEmpty() ? QVariant() : QVariant(Passwords::hash(typed)));
        }
        if (!submitAll())
            throw CoreError(lastError().text());
    });
    if (refusal) {
        // Another copy changed the users meanwhile: nothing was written; show the list as stored.
        select();
        return {refusal, true};
    }
    m_typedPasswords.clear();
    return {};
}

bool UserListModel::select()
{
    m_typedPasswords.clear();
    return QSqlTableModel::select();
}

void UserListModel::discardChanges()
{
    revertAll();
    m_typedPasswords.clear();
}
