#include "PostingScenario.h"

#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/db/Dialect.h"
#include "core/db/SummaryTotals.h"
#include "support/DatabaseDump.h"
#include "support/FaultInjector.h"
#include "support/TempDatabase.h"

#include <QProcess>
#include <functional>
#include <memory>
#include <QtTest>

using namespace DeliveryFixture;

namespace {

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

// Stock, order and receipt quantities, notes, prices and balances tell one story, or the first
// contradiction found is returned.
QString contradiction(const QSqlDatabase &db)
{
    if (!Dialect::isPostgres(db) && Sql::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
        return QStringLiteral("the database file is damaged");
    const QString printed = QStringLiteral("(SELECT 送货单号 FROM shd WHERE 状态 = '已打印')");
    for (int i = 1; i <= PostingScenario::productCount; ++i) {
        const QString code = PostingScenario::productCode(i);
        const double taken = Sql::toDouble(Sql::scalar(
            db, QStringLiteral("SELECT SUM(数量) FROM shdsp WHERE 商品编号 = :p AND 送货单号 IN %1").arg(printed), {{":p", code}}));
        const double stock = Sql::scalar(db, QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = :p"), {{":p", code}}).toDouble();
        if (!near(stock, PostingScenario::initialStock - taken))
            return QStringLiteral("stock of %1 is %2, printed notes took %3").arg(code).arg(stock).arg(taken);
        const bool onOrder = i <= PostingScenario::productCount / 2;
        const QString table = onOrder ? QStringLiteral("xdd") : QStringLiteral("cginD");
        const QString link = onOrder ? QStringLiteral("订单号") : QStringLiteral("入库单号");
        const double linked = Sql::toDouble(Sql::scalar(
            db, QStringLiteral("SELECT SUM(数量) FROM shdsp WHERE 商品编号 = :p AND %1 = :o AND 送货单号 IN %2").arg(link, printed),
            {{":p", code}, {":o", onOrder ? PostingScenario::order : PostingScenario::receipt}}));
        QSqlQuery line = Sql::exec(db, QStringLiteral("SELECT 送货数量, 剩余数量 FROM %1 WHERE 产品编号 = :p").arg(table), {{":p", code}});
        line.next();
        if (!near(line.value(0).toDouble(), linked) || !near(line.value(1).toDouble(), 500 - linked))
            return QStringLiteral("%1 line of %2 shows %3 delivered and %4 left, its notes delivered %5")
                .arg(table, code).arg(line.value(0).toDouble()).arg(line.value(1).toDouble()).arg(linked);
    }
    QSqlQuery notes = Sql::exec(db, QStringLiteral(
        "SELECT h.送货单号, h.备注, h.总金额, h.上欠金额, h.本次收款, h.累计欠款, COUNT(l.spid), SUM(l.金额) "
        "FROM shd h LEFT JOIN shdsp l ON l.送货单号 = h.送货单号 GROUP BY h.psid"));
    while (notes.next()) {
        const QString number = notes.value(0).toString();
        if (notes.value(6).toInt() != notes.value(1).toInt())
            return QStringLiteral("note %1 holds %2 of its %3 lines").arg(number).arg(notes.value(6).toInt()).arg(notes.value(1).toInt());
        if (!near(notes.value(2).toDouble(), notes.value(7).toDouble()))
            return QStringLiteral("note %1 total differs from its lines").arg(number);
        if (!near(notes.value(5).toDouble(), notes.value(3).toDouble() + notes.value(2).toDouble() - notes.value(4).toDouble()))
            return QStringLiteral("note %1 balance does not add up").arg(number);
    }
    if (Sql::scalar(db, QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT 送货单号) FROM shd")).toInt() != 0)
        return QStringLiteral("two notes share a number");
    // Each note brings forward what the customer's previous note left, and the customer keeps the last.
    for (const PostingScenario::Customer &c : PostingScenario::customers(db)) {
        QSqlQuery chain = Sql::exec(db, QStringLiteral("SELECT 上欠金额, 累计欠款 FROM shd WHERE 客户名称 = :k ORDER BY psid"),
                                    {{":k", c.name}});
        double carried = 0;
        while (chain.next()) {
            if (!near(chain.value(0).toDouble(), carried))
                return QStringLiteral("a note of %1 lost the balance brought forward").arg(c.name);
            carried = chain.value(1).toDouble();
        }
        const double kept = Sql::toDouble(Sql::scalar(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", c.psid}}));
        if (!near(kept, carried))
            return QStringLiteral("%1 keeps a balance of %2, its last note left %3").arg(c.name).arg(kept).arg(carried);
        const int unremembered = Sql::scalar(db, QStringLiteral(
            "SELECT COUNT(*) FROM shdsp l WHERE l.客户名称 = :k AND NOT EXISTS "
            "(SELECT 1 FROM khdj p WHERE p.客户名称 = l.客户名称 AND p.商品编号 = l.商品编号)"), {{":k", c.name}}).toInt();
        if (unremembered != 0)
            return QStringLiteral("%1 has posted products without a remembered price").arg(c.name);
    }
    // The summaries' kept totals (the file's own) tell the same story as the lines.
    const QStringList totals = SummaryTotals::available(db) ? SummaryTotals::differences(db) : QStringList();
    if (!totals.isEmpty())
        return QStringLiteral("summary totals differ from the lines: ") + totals.first();
    const QVariant last = Sql::scalar(db, QStringLiteral("SELECT MAX(送货单号) FROM shd"));
    if (!last.isNull() && DeliveryFixture::counter(db) != last.toString().right(4).toInt() + 1)
        return QStringLiteral("the counter %1 does not follow the last number %2").arg(DeliveryFixture::counter(db)).arg(last.toString());
    return {};
}

} // namespace

// A posting is all or nothing: a failing statement or a killed program leaves no half-posted note.
class TestPostingCrash : public QObject
{
    Q_OBJECT

private slots:
    void faultAtEveryStatement_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("deleteLines");
        QTest::newRow("print, lines kept") << true << false;
        QTest::newRow("print, lines deleted") << true << true;
        QTest::newRow("save") << false << false;
    }
    void faultAtEveryStatement()
    {
        QFETCH(bool, print);
        QFETCH(bool, deleteLines);
        if (TempDatabase::onServer())
            QSKIP("the statement faults are injected through the file's own engine hooks");
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        PostingScenario::seed(db);
        setOption(db, QStringLiteral("是否删除"), deleteLines ? 1 : 0);
        const PostingScenario::Customer customer = PostingScenario::customers(db).first();
        QRandomGenerator rng(7);
        PostingScenario::typeLines(db, customer, rng);
        // A product typed by hand goes to the product list, and a price is already remembered.
        addLine(db, customer.psid, customer.name, QStringLiteral("NEW1"), 2, 3.5);
        Sql::exec(db, QStringLiteral("UPDATE cust SET 备注 = :n WHERE psid = :p"),
                  {{":n", QString::number(WorkingLines::count(db, customer.name))}, {":p", customer.psid}});
        Sql::exec(db, QStringLiteral("INSERT INTO khdj (客户名称, 商品编号, 客户价格) VALUES (:k, 'NEW1', 3)"), {{":k", customer.name}});
        Posting::Request request = PostingScenario::requestFor(db, customer, rng);
        const QStringList before = DatabaseDump::rows(db);

        FaultInjector faults(db);
        int statement = 1;
        for (;; ++statement) {
            faults.failAt(statement);
            try {
                const Posting::Result r = print ? Posting::print(db, request) : Posting::save(db, request);
                QVERIFY2(!faults.fired(), qPrintable(QStringLiteral("statement %1 failed, yet the posting reported success").arg(statement)));
                QCOMPARE(r.outcome, Posting::Outcome::Done);
                break;
            } catch (const CoreError &) {
                QVERIFY(faults.fired());
                QCOMPARE(DatabaseDump::rows(db), before);
            }
        }
        faults.failAt(0);
        // The last run went through untouched: the note is whole.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toInt(), 1);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 客户价格 FROM khdj WHERE 商品编号 = 'NEW1'")).toDouble(), 3.5);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sp WHERE 商品编号 = 'NEW1'")).toInt(), 1);
        QCOMPARE(WorkingLines::count(db, customer.name, true), 0);
        const QString problem = contradiction(db);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void killedAtRandomMoments()
    {
        const QString crasher = QCoreApplication::applicationDirPath() + QStringLiteral("/posting_crasher");
        QVERIFY2(QFile::exists(crasher), "the posting_crasher helper must be built beside the test");
        // The program folder's file, or a database on the server that the child posts to over its own connection.
        QTemporaryDir dir;
        std::unique_ptr<TempDatabase> server;
        QString where = dir.path();
        if (TempDatabase::onServer()) {
            server = std::make_unique<TempDatabase>(QStringLiteral("crash-check"));
            const QSqlDatabase db = server->db();
            PostingScenario::seed(db);
            where = QStringLiteral("postgresql://%1:%2/%3?user=%4").arg(db.hostName()).arg(db.port()).arg(db.databaseName(), db.userName());
        } else {
            {
                const QSqlDatabase db = Database::open(dir.path(), QStringLiteral("crash-seed"));
                PostingScenario::seed(db);
            }
            Database::close(QStringLiteral("crash-seed"));
        }
        // What a clerk starting the program after the kill finds.
        const auto check = [&](const std::function<QVariant(const QSqlDatabase &)> &read) {
            if (server)
                return read(server->db());
            QVariant result;
            {
                const QSqlDatabase db = Database::open(dir.path(), QStringLiteral("crash-check"));
                result = read(db);
            }
            Database::close(QStringLiteral("crash-check"));
            return result;
        };

        QRandomGenerator rng(20240506);
        int killedWhilePosting = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess child;
            child.start(crasher, {where, QString::number(round + 1)});
            QVERIFY(child.waitForStarted());
            // Let it run a random while, then SIGKILL it wherever it is.
            child.waitForFinished(40 + int(rng.bounded(400)));
            QCOMPARE(child.state(), QProcess::Running);
            child.kill();
            QVERIFY(child.waitForFinished());
            const QList<QByteArray> said = child.readAllStandardOutput().trimmed().split('\n');
            if (said.last().startsWith("posting"))
                ++killedWhilePosting;

            const QString problem = check([](const QSqlDatabase &db) { return contradiction(db); }).toString();
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("after round %1: %2").arg(round).arg(problem)));
        }
        const int notes = check([](const QSqlDatabase &db) { return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd")); }).toInt();
        qInfo("%d notes posted, %d kills landed inside a posting", notes, killedWhilePosting);
        QVERIFY(notes > 0);
        QVERIFY(killedWhilePosting > 0);
    }
};

QTEST_GUILESS_MAIN(TestPostingCrash)
#include "tst_postingcrash.moc"
