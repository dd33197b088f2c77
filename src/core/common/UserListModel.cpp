#include "core/common/UserListModel.h"

#include "core/common/CoreError.h"
#include "core/common/Passwords.h"
#include "core/db/ColumnUpdate.h"
#include "core/db/Sql.h"

#include <QSqlRecord>
#include <QStringList>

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

void UserListModel::writePending() const
{
    // Written here rather than by submitAll(): a failed submitAll() marks the rows it got through
    // as done though the rollback undid them, and a second save would silently leave them out.
    // This way the model keeps every change until the transaction has committed.
    const QSqlDatabase db = database();
    const int idColumn = fieldIndex(QStringLiteral("id"));
    for (int row = 0; row < rowCount(); ++row) {
        const QString mark = headerData(row, Qt::Vertical).toString();
        const QSqlRecord current = record(row);
        if (mark == QStringLiteral("!")) {
            Sql::exec(db, QStringLiteral("DELETE FROM usertable WHERE id = :id"), {{":id", current.value(idColumn)}});
            continue;
        }
        const bool inserted = mark == QStringLiteral("*");
        QVariantMap changed;
        for (int column = 0; column < current.count(); ++column) {
            if (column != idColumn && (inserted || isDirty(index(row, column))))
                changed.insert(current.fieldName(column), current.value(column));
        }
        if (const auto typed = m_typedPasswords.constFind(passwordCell(row)); typed != m_typedPasswords.constEnd()) {
            const QString password = typed->trimmed();
            changed.insert(QStringLiteral("密码"), password.isEmpty() ? QVariant() : QVariant(Passwords::hash(password)));
        }
        if (inserted) {
            // Column names are the table's own (from its record); only the values are the user's.
            QStringList names, placeholders;
            for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
                names << it.key();
                placeholders << QStringLiteral(":v%1").arg(placeholders.size());
            }
            QSqlQuery insert = Sql::prepare(db, QStringLiteral("INSERT INTO usertable (%1) VALUES (%2)")
                                                    .arg(names.join(u", "), placeholders.join(u", ")));
            int n = 0;
            for (const QVariant &value : std::as_const(changed))
                insert.bindValue(QStringLiteral(":v%1").arg(n++), value);
            Sql::execPrepared(insert);
        } else if (!changed.isEmpty()) {
            ColumnUpdate::byId(db, QStringLiteral("usertable"), current.value(idColumn), changed);
        }
    }
}

UserListModel::SaveResult UserListModel::save()
{
    const QSqlDatabase db = database();
    if (auto refusal = UserAccounts::lastAdminRefusal(UserAccounts::stored(db), pendingAccounts()))
        return {refusal, false};
    auto refusal = UserAccounts::writeKeepingAnAdmin(db, [this] { writePending(); });
    // Either way the list now shows the users as stored: what was written, or, when another copy
    // changed the users meanwhile and nothing was written, their list as it stands.
    select();
    return {refusal, refusal.has_value()};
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
