#include "core/common/CoreError.h"
#include "core/db/ServerAddress.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestServerAddress : public QObject
{
    Q_OBJECT

private slots:
    // A good address gives "user|host:port/database"; a bad one is refused with a message holding
    // the given part.
    void readsCommandLineAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("refusal");
        // Fragment expected in every refusal of a malformed or foreign address. The pgpass
        // fragment is expected whenever a password is given in any form.
        const QString shape = QStringLiteral("postgresql://主机:端口/数据库名?user=用户名");
        const QString pgpass = QStringLiteral("~/.pgpass");

        QTest::newRow("full") << "postgresql://db.firm.lan:5433/qinghe?user=clerk"
                              << "clerk|db.firm.lan:5433/qinghe" << QString();
        // The shorter "postgres" scheme is accepted, and a missing port becomes 5432.
        QTest::newRow("short scheme, default port") << "postgres://10.0.0.5/qinghe?user=clerk"
                                                    << "clerk|10.0.0.5:5432/qinghe" << QString();
        QTest::newRow("user before host") << "postgresql://clerk@db/qinghe" << "clerk|db:5432/qinghe" << QString();
        QTest::newRow("no user") << "postgresql://db:5432/qinghe" << "|db:5432/qinghe" << QString();
        // Percent-encoded UTF-8 in the database and user is decoded, and the scheme matches
        // regardless of case.
        QTest::newRow("encoded names, capital scheme") << "PostgreSQL://db/%E9%9D%92%E7%A6%BE?user=%E5%BC%A0"
                                                       << "张|db:5432/青禾" << QString();
        // An IPv6 host keeps its brackets in text(), so host:port stays readable.
        QTest::newRow("ipv6 host") << "postgresql://[::1]:6000/qinghe?user=a" << "a|[::1]:6000/qinghe" << QString();

        QTest::newRow("other scheme") << "mysql://db/qinghe?user=a" << QString() << shape;
        QTest::newRow("not an address") << "db.firm.lan" << QString() << shape;
        QTest::newRow("no host") << "postgresql:///qinghe?user=a" << QString() << shape;
        QTest::newRow("no database") << "postgresql://db:5432/?user=a" << QString() << shape;
        QTest::newRow("no path") << "postgresql://db" << QString() << shape;
        QTest::newRow("database with a folder") << "postgresql://db/a/b" << QString() << shape;
        QTest::newRow("port not a number") << "postgresql://db:pg/qinghe" << QString() << shape;
        // Ports are checked against the 1–65535 range: 70000 and 0 are both refused.
        QTest::newRow("port too big") << "postgresql://db:70000/qinghe" << QString() << shape;
        QTest::newRow("port zero") << "postgresql://db:0/qinghe" << QString() << shape;
        QTest::newRow("option other than user") << "postgresql://db/qinghe?sslmode=require" << QString() << shape;
        // A user given both before the host and in the query must be the same name. Two different
        // names are refused.
        QTest::newRow("two different users") << "postgresql://a@db/qinghe?user=b" << QString() << shape;
        QTest::newRow("password in user info") << "postgresql://clerk:s3cret@db/qinghe" << QString() << pgpass;
        // Even an empty password after the colon is refused with the pgpass fragment, not accepted
        // as "no password".
        QTest::newRow("empty password in user info") << "postgresql://clerk:@db/qinghe" << QString() << pgpass;
        QTest::newRow("password in query") << "postgresql://db/qinghe?user=a&password=s3cret" << QString() << pgpass;
        // A password is refused with the pgpass fragment even when the scheme is also wrong. This
        // means the password check comes before the scheme check.
        QTest::newRow("password on another scheme") << "mysql://a:s3cret@db/qinghe" << QString() << pgpass;
    }
    void readsCommandLineAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        try {
            const ServerAddress a = ServerChoice::fromUrl(url);
            QVERIFY2(refusal.isEmpty(), "accepted");
            // text() gives "host:port/database", so joining the user with '|' matches the expected
            // strings.
            QCOMPARE(a.user + u'|' + a.text(), address);
        } catch (const CoreError &error) {
            QVERIFY2(!refusal.isEmpty(), qPrintable(error.userMessage()));
            QVERIFY2(error.userMessage().contains(refusal), qPrintable(error.userMessage()));
            // Refusals name the part given but must not repeat a password from the input.
            QVERIFY2(!error.userMessage().contains(QStringLiteral("s3cret")), qPrintable(error.userMessage()));
        }
    }

    // qinghe.ini in the program folder: no file or no [server] group means the embedded file.
    void readsIniFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<QString>("address");    // "-": no server chosen
        QTest::addColumn<QString>("refusal");

        QTest::newRow("no file") << QByteArray() << "-" << QString();
        QTest::newRow("no server group") << QByteArray("[other]\nhost=db\n") << "-" << QString();
        QTest::newRow("full") << QByteArray("[server]\nhost=db.firm.lan\nport=5433\ndatabase=青禾\nuser=开票员\n")
                              << "开票员|db.firm.lan:5433/青禾" << QString();
        // Spaces around keys and values are trimmed: "host = db " reads as host "db". A missing
        // user gives an empty user.
        QTest::newRow("default port, no user") << QByteArray("[server]\nhost = db \ndatabase=qinghe\n")
                                               << "|db:5432/qinghe" << QString();
        QTest::newRow("password") << QByteArray("[server]\nhost=db\ndatabase=qinghe\npassword=s3cret\n")
                                  << QString() << "~/.pgpass";
        QTest::newRow("no host") << QByteArray("[server]\ndatabase=qinghe\n") << QString() << "host";
        QTest::newRow("no database") << QByteArray("[server]\nhost=db\nuser=a\n") << QString() << "database";
        QTest::newRow("port not a number") << QByteArray("[server]\nhost=db\ndatabase=q\nport=54x\n")
                                           << QString() << "port";
        // An unknown key is refused, and its own name appears in the message.
        QTest::newRow("misspelt key") << QByteArray("[server]\nhost=db\ndatabase=q\nprot=5433\n")
                                      << QString() << "prot";
    }
    void readsIniFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A null content writes no file at all. This differs from an empty file, which would be
        // QByteArray("").
        if (!content.isNull()) {
            // The file gets the name ServerChoice expects and goes into the temporary folder,
            // which stands in as the program folder.
            QFile file(dir.filePath(ServerChoice::iniFileName));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        try {
            const std::optional<ServerAddress> a = ServerChoice::fromIni(dir.path());
            QVERIFY2(refusal.isEmpty(), "accepted");
            // nullopt, meaning no server chosen, is compared as "-".
            QCOMPARE(a ? a->user + u'|' + a->text() : QStringLiteral("-"), address);
        } catch (const CoreError &error) {
            QVERIFY2(!refusal.isEmpty(), qPrintable(error.userMessage()));
            // Every ini refusal must name the ini file, as well as the offending key or part.
            QVERIFY2(error.userMessage().contains(ServerChoice::iniFileName), qPrintable(error.userMessage()));
            QVERIFY2(error.userMessage().contains(refusal), qPrintable(error.userMessage()));
            QVERIFY2(!error.userMessage().contains(QStringLiteral("s3cret")), qPrintable(error.userMessage()));
        }
    }
};

QTEST_GUILESS_MAIN(TestServerAddress)
#include "tst_serveraddress.moc"
