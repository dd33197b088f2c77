/*
 * Checks login and password storage against a temporary user table shared by most tests.
 * initTestCase adds four users whose passwords are hashed with only 1000 iterations.
 * Passwords::verify reads the iteration count from the stored text, so these still verify. The
 * tests check the digest format, salting, a table of name and password cases run through
 * Login::check, which spelling wins between names differing only in case, and the user list. A
 * fresh database also holds an "Admin" user with no password.
 */
#include "core/common/Login.h"
#include "core/common/Passwords.h"
#include "core/db/Sql.h"
#include "support/TempDatabase.h"

#include <QtTest>

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Few iterations keep the fixture quick; verification reads the count from the stored text.
        auto addUser = [this](const QString &name, const QVariant &password, const QVariant &right) {
            // A null password is stored as null instead of being hashed.
            Sql::exec(m_db.db(), QStringLiteral("INSERT INTO usertable (用户, 密码, 权限) VALUES (:n, :p, :r)"),
                      {{":n", name}, {":p", password.isNull() ? QVariant() : QVariant(Passwords::hash(password.toString(), 1000))},
                       {":r", right}});
        };
        addUser(QStringLiteral("Zhang"), QStringLiteral("Secret"), QStringLiteral("财务"));
        addUser(QStringLiteral("李四"), QStringLiteral("abc"), QStringLiteral("操作"));
        // The name is stored with surrounding blanks, and the "stored name with blanks" case logs
        // in as "Wang".
        addUser(QStringLiteral(" Wang "), QStringLiteral("pw"), QVariant());
        // NoPw has no password and no right, so an empty box lets it in and its right reads empty.
        addUser(QStringLiteral("NoPw"), QVariant(), QVariant());
    }

    void passwordDigestIsStandardPbkdf2()
    {
        // PBKDF2-HMAC-SHA256("password", "salt", 1 iteration, 32 bytes), the published test vector.
        const QString stored = QStringLiteral("pbkdf2-sha256$1$%1$%2")
                                   .arg(QString::fromLatin1(QByteArray("salt").toBase64()),
                                        QString::fromLatin1(QByteArray::fromHex("120fb6cffcf8b32c43e7225256c4f837"
                                                                                "a86548c92ccc35480805987cb70be17b")
                                                                .toBase64()));
        QVERIFY(Passwords::verify(QStringLiteral("password"), stored));
        // A single changed letter case fails, so the password is compared exactly.
        QVERIFY(!Passwords::verify(QStringLiteral("Password"), stored));
    }

    void passwordDigestIsSaltedAndNeverPlain()
    {
        const QString first = Passwords::hash(QStringLiteral("密码123"));
        const QString second = Passwords::hash(QStringLiteral("密码123"));
        // Two hashes of the same password differ, so each digest carries its own salt. Both still
        // verify.
        QVERIFY(first != second);
        QVERIFY(!first.contains(QStringLiteral("密码123")));
        QVERIFY(first.startsWith(QStringLiteral("pbkdf2-sha256$")));
        // The second '$' field is the iteration count, and the default is at least 100000.
        QVERIFY(first.section(u'$', 1, 1).toInt() >= 100000);
        QVERIFY(Passwords::verify(QStringLiteral("密码123"), first));
        QVERIFY(Passwords::verify(QStringLiteral("密码123"), second));
        QVERIFY(!Passwords::verify(QStringLiteral("密码124"), first));
        // Text that is not a digest (a password kept as typed) never lets anybody in.
        QVERIFY(!Passwords::verify(QStringLiteral("abc"), QStringLiteral("abc")));
        // An empty stored text never verifies, even for an empty password.
        QVERIFY(!Passwords::verify(QString(), QString()));
        // A digest whose iteration field is not a number is refused.
        QVERIFY(!Passwords::verify(QStringLiteral("abc"), QStringLiteral("pbkdf2-sha256$x$$")));
    }

    void check_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");  // empty: let in
        QTest::addColumn<QString>("right");

        const QString wrong = Login::wrongPasswordMessage();
        const QString unknown = Login::unknownUserMessage();
        // An empty name is the only case where the focus goes back to the user-name box.
        QTest::newRow("empty name") << "" << "x" << Login::emptyNameMessage() << "";
        QTest::newRow("default admin, empty box") << "Admin" << "" << "" << "管理";
        QTest::newRow("name case ignored") << "aDMIN" << "" << "" << "管理";
        QTest::newRow("blanks around name") << "  Admin " << "" << "" << "管理";
        QTest::newRow("blanks only in box count as empty") << "Admin" << "   " << "" << "管理";
        // Typing a password for a user who has none gives the unknown-user message, not the
        // wrong-password one.
        QTest::newRow("no-password user, typed password") << "Admin" << "x" << unknown << "";
        QTest::newRow("null right reads empty") << "NoPw" << "" << "" << "";
        QTest::newRow("right password") << "Zhang" << "Secret" << "" << "财务";
        // Blanks around the password are ignored, but its letter case still counts, as the next
        // row shows.
        QTest::newRow("password blanks ignored") << "zhang" << " Secret  " << "" << "财务";
        QTest::newRow("password case counts") << "Zhang" << "secret" << wrong << "";
        QTest::newRow("password missing") << "Zhang" << "" << wrong << "";
        QTest::newRow("chinese name") << "李四" << "abc" << "" << "操作";
        QTest::newRow("chinese name, wrong password") << "李四" << "abd" << wrong << "";
        QTest::newRow("stored name with blanks") << "Wang" << "pw" << "" << "";
        // An unknown name is refused even with an empty password box.
        QTest::newRow("unknown name, empty box refused") << "Nobody" << "" << unknown << "";
        QTest::newRow("unknown name, typed password") << "Nobody" << "x" << unknown << "";
        QTest::newRow("prefix of a name") << "Adm" << "" << unknown << "";
        // Full-width letters do not fold to ASCII, so this name matches nobody.
        QTest::newRow("only latin letters fold") << "ＡＤＭＩＮ" << "" << unknown << "";
    }

    void check()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, right);
        const Login::Result result = Login::check(m_db.db(), name, password);
        QCOMPARE(result.message, message);
        QCOMPARE(result.accepted, message.isEmpty());
        if (result.accepted) {
            QCOMPARE(result.right, right);
            QVERIFY(result.userId.isValid());
            // The accepted user's stored name matches the typed name once both are trimmed and
            // uppercased.
            QCOMPARE(result.storedName.trimmed().toUpper(), name.trimmed().toUpper());
        } else {
            // Every refusal except an empty name puts the focus on the password box.
            QCOMPARE(result.focus, message == Login::emptyNameMessage() ? Login::Focus::UserName : Login::Focus::Password);
        }
    }

    void exactSpellingWinsOverCaseTwin()
    {
        // A separately named database keeps the lower-case twin out of the shared fixture.
        TempDatabase db(QStringLiteral("twins"));
        Sql::exec(db.db(), QStringLiteral("INSERT INTO usertable (用户, 密码, 权限) VALUES ('admin', :p, '操作')"),
                  {{":p", Passwords::hash(QStringLiteral("lower"), 1000)}});
        // Typing "Admin" still reaches the password-less Admin, so an exact-spelling match wins
        // over the case twin.
        QVERIFY(Login::check(db.db(), QStringLiteral("Admin"), QString()).accepted);
        const Login::Result lower = Login::check(db.db(), QStringLiteral("admin"), QStringLiteral("lower"));
        QVERIFY(lower.accepted);
        QCOMPARE(lower.right, QStringLiteral("操作"));
    }

    void userNamesListed()
    {
        const QStringList names = Login::userNames(m_db.db());
        QVERIFY(names.contains(QStringLiteral("Admin")));
        QVERIFY(names.contains(QStringLiteral("李四")));
        // Five names: the four added in initTestCase plus the Admin present in every new database.
        QCOMPARE(names.size(), 5);
    }

private:
    // The database is created with the test object, so every test here sees the users from
    // initTestCase.
    TempDatabase m_db;
};

QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
