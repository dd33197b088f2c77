#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "core/common/WorkLog.h"
#include "core/db/Database.h"
#include "core/db/Sql.h"
#include "core/maintenance/SystemInitialisation.h"
#include "support/DatabaseDump.h"
#include "support/FaultInjector.h"
#include "support/NoteFixture.h"
#include "support/RefusedWrite.h"
#include "support/TempDatabase.h"

#include "core/delivery/PostingScenario.h"

#include <QtTest>

namespace {

const QDateTime when(QDate(2026, 12, 13), QTime(15, 30, 42));

int rows(const QSqlDatabase &db, const QString &table)
{
    return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// A firm that has worked a while: parties, goods, orders, a stored note with lines, prices,
// working lines, a user, its settings, look-up entries and a work log.
void seedBusiness(const QSqlDatabase &db)
{
    PostingScenario::seed(db);
    const auto customer = PostingScenario::customers(db).first();
    NoteFixture::note(db, QStringLiteral("202612130007"), customer.name, QStringLiteral("已打印"),
                      {{PostingScenario::productCode(1), 3.0}});
    DeliveryFixture::addLine(db, customer.psid, customer.name, PostingScenario::productCode(2), 2, 3.5);
    Sql::exec(db, QStringLiteral("INSERT INTO khdj (客户名称, 商品编号, 客户价格) VALUES (:k, 'P001', 3)"), {{":k", customer.name}});
    Sql::exec(db, QStringLiteral("INSERT INTO gys (名称) VALUES ('某供应商')"));
    Sql::exec(db, QStringLiteral("INSERT INTO gysdj (商品编号, 供应商名称, 供应商价格) VALUES ('P001', '某供应商', 1)"));
    Sql::exec(db, QStringLiteral("INSERT INTO xdm (订单号) VALUES (:o)"), {{":o", PostingScenario::order}});
    Sql::exec(db, QStringLiteral("INSERT INTO cginM (订单号) VALUES (:o)"), {{":o", PostingScenario::receipt}});
    Sql::exec(db, QStringLiteral("INSERT INTO usertable (用户, 权限) VALUES ('小王', '操作')"));
    Sql::exec(db, QStringLiteral("UPDATE djno SET 送货单号 = 8, 进仓单号 = 3, 订单单号 = 4, 采购单号 = 5, 退货单号 = 6"));
    SettingsRow::save(db, {{QStringLiteral("中文名称"), QStringLiteral("青禾五金")}});
    WorkLog::write(db, QStringLiteral("Admin"), QStringLiteral("打印送货单-打印"), when.addDays(-1));
}

// What initialisation keeps: everything but the emptied tables, the root and the counters.
QStringList kept(const QSqlDatabase &db)
{
    QStringList leftOut = SystemInitialisation::emptiedTables();
    leftOut << QStringLiteral("djno") << QStringLiteral("bktime") << QStringLiteral("sqlite_sequence");
    // Tables kept from an emptied table's rows by triggers (search indexes, totals) follow it; they
    // are named after it.
    for (const QString &name : db.tables()) {
        for (const QString &table : SystemInitialisation::emptiedTables()) {
            if (name.startsWith(table + u'_', Qt::CaseInsensitive))
                leftOut << name;
        }
        // The summaries' totals are kept from the notes and lines.
        if (name.startsWith(QStringLiteral("summary_")))
            leftOut << name;
    }
    return DatabaseDump::rows(db, leftOut);
}

} // namespace

// "系统初始化" empties the business data only after a verified copy was taken, and all at once.
class TestSystemInitialisation : public QObject
{
    Q_OBJECT

private slots:
    void emptiesBusinessDataAndKeepsTheRest()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        seedBusiness(db);
        const QStringList keptBefore = kept(db);
        QVERIFY(rows(db, QStringLiteral("shd")) > 0 && rows(db, QStringLiteral("sp")) > 0);

        const QString copy = SystemInitialisation::run(db, temp.folder(), when);

        for (const QString &table : SystemInitialisation::emptiedTables()) {
            if (table != QStringLiteral("cust"))
                QVERIFY2(rows(db, table) == 0, qPrintable(table));
        }
        // The tree holds its root alone.
        QSqlQuery tree = Sql::exec(db, QStringLiteral("SELECT fatherid, 客户名称 FROM cust"));
        QVERIFY(tree.next());
        QCOMPARE(tree.value(0).toInt(), 0);
        QCOMPARE(tree.value(1).toString(), QStringLiteral("客户名称"));
        QVERIFY(!tree.next());
        QSqlQuery counters = Sql::exec(db, QStringLiteral("SELECT 送货单号, 进仓单号, 订单单号, 采购单号, 退货单号 FROM djno"));
        QVERIFY(counters.next());
        QCOMPARE((QList<int>{counters.value(0).toInt(), counters.value(1).toInt(), counters.value(2).toInt(),
                             counters.value(3).toInt(), counters.value(4).toInt()}),
                 (QList<int>{1, 0, 0, 0, 0}));
        // Users, settings, look-up lists, formats, captions and the work log are as they were.
        QCOMPARE(kept(db), keptBefore);
        QCOMPARE(SettingsRow::load(db).text(QStringLiteral("中文名称")), QStringLiteral("青禾五金"));

        // The copy sits where its name says what it is, and holds the data as it was.
        if (TempDatabase::onServer()) {
            // On a server the copy is the database's dump (its contents are the backup's own tests).
            QCOMPARE(QFileInfo(copy).dir().path(), QDir(temp.folder()).filePath(QStringLiteral("数据备份/初始化前-20261213-153042")));
            QVERIFY2(copy.endsWith(QStringLiteral(".dump")) && QFileInfo(copy).size() > 0, qPrintable(copy));
            return;
        }
        QCOMPARE(QDir::cleanPath(copy), QDir(temp.folder()).filePath(QStringLiteral("数据备份/初始化前-20261213-153042/trfp.mdb")));
        {
            QSqlDatabase reading = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
            reading.setDatabaseName(copy);
            QVERIFY(reading.open());
            QCOMPARE(rows(reading, QStringLiteral("shd")), 1);
            QCOMPARE(rows(reading, QStringLiteral("sp")), PostingScenario::productCount);
            QCOMPARE(rows(reading, QStringLiteral("cust")), 4);
            QCOMPARE(Sql::scalar(reading, QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));
    }

    // Without a copy nothing is emptied: a backup folder that cannot be made stops the
    // initialisation before its first delete. (A copy that fails once the folder is made is
    // faultAtEveryStatement's first case: its record in bktime.)
    void noCopyNoInitialisation()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        seedBusiness(db);
        QFile blocker(QDir(temp.folder()).filePath(QStringLiteral("数据备份")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        const QStringList before = DatabaseDump::rows(db);
        try {
            SystemInitialisation::run(db, temp.folder(), when);
            QFAIL("initialised without a copy");
        } catch (const CoreError &error) {
            QVERIFY2(error.userMessage().startsWith(QStringLiteral("系统没有初始化")), qPrintable(error.userMessage()));
        }
        QCOMPARE(DatabaseDump::rows(db), before);
    }

    // Initialising again at the same clock time (wrong data imported, so start over) writes a copy
    // of its own: the copy of the firm's data stays as it was, and so does anything else already
    // standing at the next name. Each run returns the file it wrote.
    void laterInitialisationKeepsEarlierCopies()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        seedBusiness(db);
        const QDir backups(QDir(temp.folder()).filePath(QStringLiteral("数据备份")));
        if (TempDatabase::onServer())
            QSKIP("the copies are read back as SQLite files; a server's copy is pg_dump's, tested with the backup");
        const auto customersIn = [](const QString &file) {
            QStringList names;
            {
                QSqlDatabase reading = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
                reading.setDatabaseName(file);
                reading.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                if (reading.open()) {
                    QSqlQuery q = Sql::exec(reading, QStringLiteral("SELECT 客户名称 FROM cust ORDER BY psid"));
                    while (q.next())
                        names << q.value(0).toString();
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("copy"));
            return names;
        };
        const QStringList firmsCustomers = customersIn(db.databaseName());
        QCOMPARE(firmsCustomers.size(), 4);

        const QString first = SystemInitialisation::run(db, temp.folder(), when);
        Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称) VALUES (0, '导错的客户')"));
        const QString second = SystemInitialisation::run(db, temp.folder(), when);
        QCOMPARE(customersIn(first), firmsCustomers);
        QCOMPARE(customersIn(second), (QStringList{QStringLiteral("客户名称"), QStringLiteral("导错的客户")}));
        QCOMPARE(QDir::cleanPath(first), backups.filePath(QStringLiteral("初始化前-20261213-153042/trfp.mdb")));
        QCOMPARE(QDir::cleanPath(second), backups.filePath(QStringLiteral("初始化前-20261213-153042-2/trfp.mdb")));

        // Something else at the next name is stepped past, not written into.
        QFile other(backups.filePath(QStringLiteral("初始化前-20261213-153042-3")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        QCOMPARE(other.write("kept"), 4);
        other.close();
        const QString third = SystemInitialisation::run(db, temp.folder(), when);
        QCOMPARE(QDir::cleanPath(third), backups.filePath(QStringLiteral("初始化前-20261213-153042-4/trfp.mdb")));
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("kept"));
        QCOMPARE(customersIn(first), firmsCustomers);
        QCOMPARE(customersIn(second).size(), 2);
    }

    // A failure at any statement, the copy's record included, leaves every business row as it was.
    void faultAtEveryStatement()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        seedBusiness(db);
        // The copy's record in bktime is written before the emptying starts and may stay.
        const QStringList before = DatabaseDump::rows(db, {QStringLiteral("bktime")});

        if (TempDatabase::onServer()) {
            // No statement hook on a server: the last write, the counters, is refused after every delete ran.
            RefusedWrite::add(db, QStringLiteral("refuse"), QStringLiteral("djno"), QStringLiteral("UPDATE"));
            QVERIFY_THROWS_EXCEPTION(CoreError, SystemInitialisation::run(db, temp.folder(), when));
            QCOMPARE(DatabaseDump::rows(db, {QStringLiteral("bktime")}), before);
            RefusedWrite::remove(db, QStringLiteral("refuse"), QStringLiteral("djno"));
            SystemInitialisation::run(db, temp.folder(), when.addSecs(1));
            QCOMPARE(rows(db, QStringLiteral("shd")), 0);
            QCOMPARE(rows(db, QStringLiteral("cust")), 1);
            return;
        }
        FaultInjector faults(db);
        int statement = 1;
        for (;; ++statement) {
            faults.failAt(statement);
            try {
                SystemInitialisation::run(db, temp.folder(), when);
                QVERIFY2(!faults.fired(), qPrintable(QStringLiteral("statement %1 failed, yet initialisation reported success").arg(statement)));
                break;
            } catch (const CoreError &) {
                QVERIFY(faults.fired());
                QCOMPARE(DatabaseDump::rows(db, {QStringLiteral("bktime")}), before);
            }
        }
        faults.failAt(0);
        // Every delete, the root and the counters are statements of their own that were each failed once.
        QVERIFY(statement > SystemInitialisation::emptiedTables().size() + 2);
        QCOMPARE(rows(db, QStringLiteral("shd")), 0);
        QCOMPARE(rows(db, QStringLiteral("cust")), 1);
        QCOMPARE(Sql::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
};

QTEST_GUILESS_MAIN(TestSystemInitialisation)
#include "tst_systeminitialisation.moc"
