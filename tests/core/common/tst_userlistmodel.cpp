/*
 * Tests UserListModel, the 用户管理 list, which holds cell edits, new rows and typed passwords as
 * pending until save() writes them in one batch. init() gives each test function a fresh
 * TempDatabase holding the default Admin and a clerk 张三 whose password Pw1 is stored as a digest.
 * cleanup() drops that database. The helpers find rows by name, set cells through setData, and
 * read the table back as one string. Each test then compares that string with the model's pending
 * state and with Login::check.
 */
#include "core/common/CoreError.h"
#include "core/common/Login.h"
#include "core/common/Passwords.h"
#include "core/common/UserListModel.h"
#include "core/db/Sql.h"
#include "support/RefusedWrite.h"
#include "support/TempDatabase.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// The user list of 用户管理 as one batch: everything pending is written together or not at all,
// passwords only as digests, and a user with 管理 always remains.
class TestUserListModel : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can build a new database for every test function and
    // cleanup() can destroy it before the next one.
    std::unique_ptr<TempDatabase> m_db;

    QSqlDatabase db() const { return m_db->db(); }

    // Linear scan of the 用户 column. Returns -1 when no row has that name.
    static int rowOf(const UserListModel &model, const QString &name)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.data(model.index(row, model.fieldIndex(QStringLiteral("用户")))).toString() == name)
                return row;
        }
        return -1;
    }
    static void set(UserListModel &model, int row, const QString &column, const QVariant &value)
    {
        QVERIFY(model.setData(model.index(row, model.fieldIndex(column)), value));
    }
    // Users sorted by name, each as 用户:职务:权限 with NULLs shown empty, for example "张三::操作" for the
    // clerk before any edit.
    QString stored() const
    {
        return Sql::scalar(db(), QStringLiteral("SELECT group_concat(用户 || ':' || COALESCE(职务, '') || ':' || COALESCE(权限, ''), ',') "
                                                "FROM (SELECT * FROM usertable ORDER BY 用户) AS u")).toString();
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        // The password goes in as a digest made by Passwords::hash, so Login::check accepts Pw1
        // for 张三 just as it would after a real save.
        Sql::exec(db(), QStringLiteral("INSERT INTO usertable (用户, 密码, 权限) VALUES ('张三', :pw, '操作')"),
                  {{":pw", Passwords::hash(QStringLiteral("Pw1"), 1000)}});
    }
    void cleanup() { m_db.reset(); }

    void listInNameOrder()
    {
        // A third user, so the expected order Admin, Bob, 张三 can be checked.
        Sql::exec(db(), QStringLiteral("INSERT INTO usertable (用户, 权限) VALUES ('Bob', '财务')"));
        UserListModel model(db());
        // The tester checks the model's indexes and change signals for consistency for as long as
        // it lives.
        QAbstractItemModelTester tester(&model);
        QVERIFY(model.select());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(rowOf(model, QStringLiteral("Admin")), 0);
        QCOMPARE(rowOf(model, QStringLiteral("Bob")), 1);
        QVERIFY(!model.hasPendingChanges());
    }

    // Nothing reaches the table before save(); then the whole batch does, the password as a digest.
    void saveWritesTheBatch()
    {
        const QString before = stored();
        UserListModel model(db());
        model.select();
        set(model, rowOf(model, QStringLiteral("张三")), QStringLiteral("职务"), QStringLiteral("仓管"));
        // A new row is appended at rowCount(), so `added` is the index of the new last row.
        const int added = model.rowCount();
        QVERIFY(model.insertRow(added));
        set(model, added, QStringLiteral("用户"), QStringLiteral("李会计"));
        set(model, added, QStringLiteral("权限"), QStringLiteral("财务"));
        // The typed password stays in the model as typed until save(). The table must not change
        // before then.
        model.setTypedPassword(added, QStringLiteral("Ab 9"));
        QCOMPARE(model.typedPassword(added), QStringLiteral("Ab 9"));
        QVERIFY(model.hasPendingChanges());
        QCOMPARE(stored(), before);

        const UserListModel::SaveResult result = model.save();
        QVERIFY(!result.refusal);
        QVERIFY(!model.hasPendingChanges());
        // The new user has an empty 职务, the clerk's 职务 changed, and Admin's row is untouched.
        QCOMPARE(stored(), QStringLiteral("Admin:系统管理员:管理,张三:仓管:操作,李会计::财务"));
        const QString digest = Sql::scalar(db(), QStringLiteral("SELECT 密码 FROM usertable WHERE 用户 = '李会计'")).toString();
        QVERIFY(Passwords::isHashed(digest));
        // The blank inside "Ab 9" is kept, unlike the blanks around a password in the
        // typedPassword rows.
        QVERIFY(Login::check(db(), QStringLiteral("李会计"), QStringLiteral("Ab 9")).accepted);
        // The untouched user's stored digest must still match.
        QVERIFY(Login::check(db(), QStringLiteral("张三"), QStringLiteral("Pw1")).accepted);
    }

    // An untouched box keeps the stored password, a typed one replaces it, one emptied removes it.
    void typedPassword_data()
    {
        QTest::addColumn<QStringList>("typing"); // the box's text after each edit; none: never touched
        QTest::addColumn<QString>("logsInWith");
        QTest::addColumn<bool>("passwordLeft");
        QTest::newRow("untouched") << QStringList() << "Pw1" << true;
        QTest::newRow("replaced") << QStringList{QStringLiteral("新密码")} << "新密码" << true;
        // Blanks around the typed text are dropped before hashing, so " x9 " logs in as "x9".
        QTest::newRow("blanks around") << QStringList{QStringLiteral(" x9 ")} << "x9" << true;
        // The last edit counts: typing and then clearing the box removes the stored password.
        QTest::newRow("typed then emptied") << QStringList{QStringLiteral("x"), QString()} << "" << false;
        // Text of only blanks counts as an emptied box.
        QTest::newRow("only blanks") << QStringList{QStringLiteral("  ")} << "" << false;
    }
    void typedPassword()
    {
        QFETCH(QStringList, typing);
        QFETCH(QString, logsInWith);
        QFETCH(bool, passwordLeft);
        UserListModel model(db());
        model.select();
        const int row = rowOf(model, QStringLiteral("张三"));
        for (const QString &text : typing)
            model.setTypedPassword(row, text);
        // Any setTypedPassword call makes the row pending, even one that ends with an empty box.
        QCOMPARE(model.hasPendingChanges(), !typing.isEmpty());
        QVERIFY(!model.save().refusal);
        // A removed password leaves 密码 NULL, and the user then logs in with an empty string.
        QCOMPARE(!Sql::scalar(db(), QStringLiteral("SELECT 密码 FROM usertable WHERE 用户 = '张三'")).isNull(), passwordLeft);
        QVERIFY(Login::check(db(), QStringLiteral("张三"), logsInWith).accepted);
        // After save the typed box of the row is cleared.
        QCOMPARE(model.typedPassword(rowOf(model, QStringLiteral("张三"))), QString());
    }

    // The refusal methods answer at once from the model's pending state, before anything is saved.
    // A value means refused.
    void lastAdminRefusedAtOnce()
    {
        UserListModel model(db());
        model.select();
        const int admin = rowOf(model, QStringLiteral("Admin"));
        const int clerk = rowOf(model, QStringLiteral("张三"));
        QVERIFY(model.rightChangeRefusal(admin, QStringLiteral("操作")));
        QVERIFY(model.removalRefusal(admin));
        QVERIFY(!model.rightChangeRefusal(admin, QStringLiteral("管理")));
        QVERIFY(!model.removalRefusal(clerk));
        // Once the clerk holds 管理, the former last admin may go.
        set(model, clerk, QStringLiteral("权限"), QStringLiteral("管理"));
        QVERIFY(!model.rightChangeRefusal(admin, QStringLiteral("操作")));
        QVERIFY(!model.removalRefusal(admin));
    }

    // Refused at save: nothing is written and the changes stay pending for the user to mend.
    void lastAdminRefusedAtSave()
    {
        UserListModel model(db());
        model.select();
        set(model, rowOf(model, QStringLiteral("张三")), QStringLiteral("职务"), QStringLiteral("仓管"));
        set(model, rowOf(model, QStringLiteral("Admin")), QStringLiteral("权限"), QStringLiteral("财务"));
        // Taken after the edits on purpose: pending edits are not in the table, so this is still
        // the stored state.
        const QString before = stored();
        const UserListModel::SaveResult result = model.save();
        QVERIFY(result.refusal);
        QVERIFY(result.refusal->contains(QStringLiteral("“Admin”")));
        // reloaded false means the model kept its edits, so the user can mend them and save again.
        QVERIFY(!result.reloaded);
        QCOMPARE(stored(), before);
        QVERIFY(model.hasPendingChanges());
    }

    // Another copy took the other admin away meanwhile: refused inside the transaction, nothing
    // written, and the list shows the users as stored.
    void storedUsersCheckedInsideTheTransaction()
    {
        // A second stored admin lets the model allow demoting Admin when it checks its own rows.
        Sql::exec(db(), QStringLiteral("INSERT INTO usertable (用户, 权限) VALUES ('老板', '管理')"));
        UserListModel model(db());
        model.select();
        set(model, rowOf(model, QStringLiteral("Admin")), QStringLiteral("权限"), QStringLiteral("操作"));
        // A typed password joins the batch, and it must not be written either.
        model.setTypedPassword(rowOf(model, QStringLiteral("Admin")), QStringLiteral("新"));
        // Deleted behind the model's back, so only the check inside the save transaction can see
        // that no admin would remain.
        Sql::exec(db(), QStringLiteral("DELETE FROM usertable WHERE 用户 = '老板'"));
        const QString before = stored();
        const UserListModel::SaveResult result = model.save();
        QVERIFY(result.refusal);
        // reloaded means the model read the table again and dropped its pending batch. That is why
        // nothing is pending, only Admin and 张三 remain, and Admin shows 管理.
        QVERIFY(result.reloaded);
        QCOMPARE(stored(), before);
        // Admin's stored password is still NULL, so the typed "新" was not written.
        QVERIFY(Login::check(db(), QStringLiteral("Admin"), QString()).accepted);
        QVERIFY(!model.hasPendingChanges());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(rowOf(model, QStringLiteral("Admin")), model.fieldIndex(QStringLiteral("权限")))).toString(),
                 QStringLiteral("管理"));
    }

    // A write failing half-way leaves the table as it was; the batch stays pending, so saving
    // again once the cause is gone writes all of it.
    void failedWriteWritesNothing()
    {
        // Makes inserting a usertable row named 王五 fail, so the save fails part-way through the
        // batch.
        RefusedWrite::add(db(), QStringLiteral("disk_full"), QStringLiteral("usertable"), QStringLiteral("INSERT"),
                          QStringLiteral("NEW.用户 = '王五'"));
        UserListModel model(db());
        model.select();
        set(model, rowOf(model, QStringLiteral("张三")), QStringLiteral("职务"), QStringLiteral("仓管"));
        model.setTypedPassword(rowOf(model, QStringLiteral("张三")), QStringLiteral("新密码"));
        const int added = model.rowCount();
        QVERIFY(model.insertRow(added));
        set(model, added, QStringLiteral("用户"), QStringLiteral("王五"));
        const QString before = stored();
        // A failed write comes out of save() as a CoreError, not as a refusal.
        QVERIFY_THROWS_EXCEPTION(CoreError, model.save());
        QCOMPARE(stored(), before);
        // The clerk's new password was not written either.
        QVERIFY(Login::check(db(), QStringLiteral("张三"), QStringLiteral("Pw1")).accepted);
        QVERIFY(model.hasPendingChanges());

        // Once the cause is gone, the same pending batch is saved whole: the edit, the password
        // and the new row with an empty 职务 and right.
        RefusedWrite::remove(db(), QStringLiteral("disk_full"), QStringLiteral("usertable"));
        QVERIFY(!model.save().refusal);
        QCOMPARE(stored(), QStringLiteral("Admin:系统管理员:管理,张三:仓管:操作,王五::"));
        QVERIFY(Login::check(db(), QStringLiteral("张三"), QStringLiteral("新密码")).accepted);
    }

    // discardChanges drops cell edits and typed passwords alike, so a later save() writes nothing.
    void discardForgetsEverything()
    {
        UserListModel model(db());
        model.select();
        const int row = rowOf(model, QStringLiteral("张三"));
        set(model, row, QStringLiteral("职务"), QStringLiteral("仓管"));
        model.setTypedPassword(row, QStringLiteral("新密码"));
        model.discardChanges();
        QVERIFY(!model.hasPendingChanges());
        QCOMPARE(model.typedPassword(row), QString());
        QVERIFY(!model.save().refusal);
        QVERIFY(Login::check(db(), QStringLiteral("张三"), QStringLiteral("Pw1")).accepted);
        QVERIFY(!stored().contains(QStringLiteral("仓管")));
    }
};

QTEST_GUILESS_MAIN(TestUserListModel)
#include "tst_userlistmodel.moc"
