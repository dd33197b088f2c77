/*
 * Tests UserAccounts, which guards against the last user holding 管理 being removed.
 * lastAdminRefusal compares a before and an after list of accounts in memory. writeKeepingAnAdmin
 * runs a caller's writes inside a transaction on a fresh TempDatabase and keeps them only if an
 * admin remains. stampName picks between the stored name and the typed name. Each `_data` slot
 * feeds rows to its test through QFETCH.
 */
#include "core/common/CoreError.h"
#include "core/common/UserAccounts.h"
#include "core/db/Sql.h"
#include "support/TempDatabase.h"

#include <QtTest>

using UserAccounts::Account;
// Lets QList<Account> travel through QVariant, which QTest::addColumn needs to use it as a column
// type.
Q_DECLARE_METATYPE(QList<Account>)

// Nobody may take the last 管理 right away: the program would be locked for good.
class TestUserAccounts : public QObject
{
    Q_OBJECT

private slots:
    void lastAdminRefusal_data()
    {
        // Each row gives the accounts before and after an edit. A non-empty `named` is the quoted
        // name or names the refusal must contain.
        QTest::addColumn<QList<Account>>("before");
        QTest::addColumn<QList<Account>>("after");
        QTest::addColumn<QString>("named"); // empty: allowed

        const Account admin{1, QStringLiteral("Admin"), QStringLiteral("管理")};
        const Account boss{2, QStringLiteral("老板"), QStringLiteral("管理")};
        const Account clerk{3, QStringLiteral("张三"), QStringLiteral("操作")};
        // `account` is taken by value, so the result is a copy that keeps the id and name and
        // changes only the right, standing for an edited row.
        auto with = [](Account account, const QString &right) {
            account.right = right;
            return account;
        };
        QTest::newRow("delete the only admin") << QList<Account>{admin, clerk} << QList<Account>{clerk} << "“Admin”";
        QTest::newRow("demote the only admin") << QList<Account>{admin, clerk} << QList<Account>{with(admin, QStringLiteral("财务")), clerk} << "“Admin”";
        // This row and the next show that the admin right is matched exactly: an empty right and
        // "管理 " with a trailing blank both count as no admin.
        QTest::newRow("empty right") << QList<Account>{admin} << QList<Account>{with(admin, QString())} << "“Admin”";
        QTest::newRow("right with a blank is no admin") << QList<Account>{admin} << QList<Account>{with(admin, QStringLiteral("管理 "))} << "“Admin”";
        // When several admins disappear at once, the message names all of them, quoted and joined
        // by "、" in list order.
        QTest::newRow("both admins at once") << QList<Account>{admin, boss, clerk} << QList<Account>{clerk} << "“Admin”、“老板”";
        QTest::newRow("another admin stays") << QList<Account>{admin, boss} << QList<Account>{boss} << "";
        // The admin is deleted, but the clerk gains 管理 in the same edit, so the after list still
        // holds an admin and nothing is refused.
        QTest::newRow("clerk becomes admin first") << QList<Account>{admin, clerk} << QList<Account>{with(clerk, QStringLiteral("管理"))} << "";
        // The name changes but id 1 keeps 管理, so the check goes by right, not by name.
        QTest::newRow("rename the admin") << QList<Account>{admin} << QList<Account>{Account{1, QStringLiteral("王经理"), QStringLiteral("管理")}} << "";
        // With no admin in the before list there is nothing to lose, so even an empty after list
        // is allowed.
        QTest::newRow("no admin before: nothing taken away") << QList<Account>{clerk} << QList<Account>{} << "";
    }
    void lastAdminRefusal()
    {
        QFETCH(QList<Account>, before);
        QFETCH(QList<Account>, after);
        QFETCH(QString, named);
        const std::optional<QString> refusal = UserAccounts::lastAdminRefusal(before, after);
        // A refusal must come exactly when the row expects one. The message text is checked only
        // when a refusal exists.
        QCOMPARE(refusal.has_value(), !named.isEmpty());
        if (refusal) {
            QVERIFY2(refusal->contains(named), qPrintable(*refusal));
            QVERIFY(refusal->contains(QStringLiteral("管理权限")));
        }
    }

    // The batch is written in one transaction and kept only when an admin remains.
    void writeKeepingAnAdmin_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("kept");
        QTest::newRow("delete the admin") << "DELETE FROM usertable WHERE 用户 = 'Admin'" << false;
        QTest::newRow("demote the admin") << "UPDATE usertable SET 权限 = '操作' WHERE 用户 = 'Admin'" << false;
        // Setting every right to NULL leaves no admin, just as deleting or demoting one does.
        QTest::newRow("demote everybody") << "UPDATE usertable SET 权限 = NULL" << false;
        QTest::newRow("demote the clerk") << "UPDATE usertable SET 权限 = '财务' WHERE 用户 = '张三'" << true;
        // A single UPDATE hands 管理 to the clerk and demotes Admin. It is kept because the check
        // looks at the table once the batch has run, not between statements.
        QTest::newRow("right handed over in one batch") << "UPDATE usertable SET 权限 = CASE WHEN 用户 = '张三' THEN '管理' ELSE '操作' END" << true;
    }
    void writeKeepingAnAdmin()
    {
        QFETCH(QString, change);
        QFETCH(bool, kept);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // Adds a clerk beside the Admin row the new database starts with, so demoting the clerk is
        // a change that can be kept.
        Sql::exec(db, QStringLiteral("INSERT INTO usertable (用户, 权限) VALUES ('张三', '操作')"));
        // Snapshot of every user:right pair. `||` with NULL gives NULL and group_concat skips
        // NULLs, so COALESCE keeps users with no right in the string.
        const QString before = Sql::scalar(db, QStringLiteral("SELECT group_concat(用户 || ':' || COALESCE(权限, ''), ',') FROM usertable")).toString();
        const std::optional<QString> refusal = UserAccounts::writeKeepingAnAdmin(db, [&] {
            // Another write in the same batch must go back with it.
            Sql::exec(db, QStringLiteral("UPDATE usertable SET 职务 = '改过'"));
            Sql::exec(db, change);
        });
        // Kept means no refusal. A refused batch must leave the pairs exactly as before. A kept
        // one changes them in every row of this table.
        QCOMPARE(!refusal.has_value(), kept);
        const QString after = Sql::scalar(db, QStringLiteral("SELECT group_concat(用户 || ':' || COALESCE(权限, ''), ',') FROM usertable")).toString();
        QCOMPARE(after == before, !kept);
        // The 职务 marker written first in the batch survives only when the batch is kept, which
        // proves the rollback covers all of its statements.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM usertable WHERE 职务 = '改过'")).toInt() > 0, kept);
    }

    // An exception thrown inside the batch leaves writeKeepingAnAdmin as the same CoreError, and
    // the write made before the throw is undone.
    void failedWriteRollsBack()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        QVERIFY_THROWS_EXCEPTION(CoreError, UserAccounts::writeKeepingAnAdmin(db, [&] {
            Sql::exec(db, QStringLiteral("UPDATE usertable SET 职务 = '改过'"));
            throw CoreError(QStringLiteral("磁盘已满"));
        }));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM usertable WHERE 职务 = '改过'")).toInt(), 0);
    }

    // A signed-back note carries the user's name as stored, not as typed at log-in; the typed
    // name only when the user's row is gone.
    void stampName_data()
    {
        QTest::addColumn<bool>("ownRow");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own row") << true << "张三";
        QTest::newRow("row deleted since the log-in") << false << " zhang ";
    }
    void stampName()
    {
        QFETCH(bool, ownRow);
        QFETCH(QString, expected);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // lastInsertId identifies the new row, and stampName looks the user up by it.
        const QVariant id = Sql::exec(db, QStringLiteral("INSERT INTO usertable (用户, 权限) VALUES ('张三', '操作')")).lastInsertId();
        if (!ownRow)
            Sql::exec(db, QStringLiteral("DELETE FROM usertable WHERE id = :id"), {{":id", id}});
        // The typed name has blanks around it, and the deleted-row case expects it back unchanged,
        // blanks included.
        QCOMPARE(UserAccounts::stampName(db, id, QStringLiteral(" zhang ")), expected);
    }
};

QTEST_GUILESS_MAIN(TestUserAccounts)
#include "tst_useraccounts.moc"
