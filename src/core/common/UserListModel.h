#pragma once

#include "core/common/UserAccounts.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QSqlTableModel>
#include <optional>

// The user list of epassForm as one batch: rows are added, edited and deleted in memory and
// written together by save() in one transaction, which keeps a user with 管理 (UserAccounts).
// A stored password is never read back for showing: a password typed for a row waits beside it
// until save() stores it as a salted digest; one typed and then emptied removes the password.
class UserListModel : public QSqlTableModel
{
public:
    explicit UserListModel(const QSqlDatabase &db, QObject *parent = nullptr);

    // The password typed for row since the last save ("" when none); stored only by save().
    void setTypedPassword(int row, const QString &typed);
    QString typedPassword(int row) const;
    bool hasPendingChanges() const;

    // The list as save() would leave it; the row number stands in for the id of rows not yet written.
    QList<UserAccounts::Account> pendingAccounts() const;

    // Refused at once, before anything is pending: giving row another right, or deleting it,
    // when that would leave no user with 管理.
    std::optional<QString> rightChangeRefusal(int row, const QString &right) const;
    std::optional<QString> removalRefusal(int row) const;

    struct SaveResult
    {
        std::optional<QString> refusal; // nothing was written
        bool reloaded = false;          // refused because the stored users changed meanwhile: the list now shows them as stored
    };
    // Writes every pending change, or nothing: refused while no user with 管理 would remain (the
    // changes stay pending), and checked again inside the transaction against the users as stored
    // then. A failed write throws CoreError and writes nothing.
    SaveResult save();

    bool select() override;     // also forgets typed passwords
    void discardChanges();      // revertAll(), and forgets typed passwords

protected:
    QString orderByClause() const override;

private:
    QPersistentModelIndex passwordCell(int row) const;
    void writePending() const;

    QHash<QPersistentModelIndex, QString> m_typedPasswords; // keyed by the row's 密码 cell
};
