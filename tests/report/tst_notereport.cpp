/*
 * Tests NoteReport against a temporary database seeded with two customers, product A with stock
 * 100, and two stored unprinted notes. Documents come from four routes. load then fill covers the
 * entry page, fed by Posting::preview. stored covers the register, and reprint is the register
 * print, which also posts the note. batchPrinter gives a printNote callable that hands each filled
 * document to the caller's print function. Each document is rendered to PDF and read back with
 * PdfText, so the checks see the paper text. Posting shows through the note's 状态 column and the
 * stock of A, read with the NoteFixture helpers.
 */
#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/delivery/BatchProcessing.h"
#include "core/delivery/Posting.h"
#include "report/NoteReport.h"
#include "report/ReportFormats.h"
#include "report/template/TemplateXml.h"
#include "ReportFixtures.h"
#include "support/NoteFixture.h"
#include "support/PdfText.h"
#include "support/TempDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace NoteFixture;

// The one path a delivery note takes to paper, read back from the PDF as the customer would see it:
// the entry page's print, the register's reprint and the batch print fill the format alike.
class TestNoteReport : public QObject
{
    Q_OBJECT

private:
    // Two customers: 甲商行 sees no prices and gets the short company name, 乙商行 the opposite.
    // Each has a stored unprinted note (S001, S002) and a working line, all 2 × 12.50.
    static void prepare(const QSqlDatabase &db)
    {
        // Both the full and the short company name are set so checkPaper can tell which one
        // reached the paper.
        Sql::exec(db, "UPDATE 销货单位 SET 中文名称 = '青禾贸易有限公司', 中文简称 = '禾记商贸'");
        // The two customers differ in 是否打印单价 and 公司名称. checkPaper expects 甲商行 to get no prices and
        // the short name, and 乙商行 the opposite.
        Sql::exec(db, "INSERT INTO cust (fatherid, 客户名称, 是否打印单价, 公司名称) VALUES "
                      "(0, '甲商行', 1, '公司名称2'), (0, '乙商行', 0, '公司名称1')");
        // Stock starts at 100. Posting a 2-unit note brings it to 98, which is how the tests see
        // whether a note was posted.
        product(db, "A", 100);
        for (const char *customer : {"甲商行", "乙商行"}) {
            // The working line is inserted through a SELECT on cust so it carries each customer's
            // psid.
            Sql::exec(db, "INSERT INTO cust_sp (psid, 客户名称, 商品编号, 名称, 数量, 售价, 金额) "
                          "SELECT psid, 客户名称, 'A', 'A名', 2, 12.5, 25 FROM cust WHERE 客户名称 = :kh",
                      {{":kh", QString::fromUtf8(customer)}});
        }
        note(db, "S001", "甲商行", "未打印", {{"A", 2.0, "", "", 12.5}}, {{"大写金额", "人民币贰拾伍圆整"}});
        note(db, "S002", "乙商行", "未打印", {{"A", 2.0, "", "", 12.5}}, {{"大写金额", "人民币贰拾伍圆整"}});
    }

    static qint64 psidOf(const QSqlDatabase &db, const QString &number)
    {
        return Sql::scalar(db, "SELECT psid FROM shd WHERE 送货单号 = :n", {{":n", number}}).toLongLong();
    }

    static QString pdfText(const ReportDocument &document, const QTemporaryDir &dir, const QString &name)
    {
        const QString path = dir.filePath(name + QStringLiteral(".pdf"));
        document.renderToPdf(path);
        // Pages are joined with a form feed so a single string covers a note of any length.
        return PdfText::pages(path).join(u'\f');
    }

    // What the customer must or must not find on the paper.
    static void checkPaper(const QString &text, bool pricesShown, bool shortName)
    {
        QVERIFY2(text.contains(QStringLiteral("A名")), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("12.50")), pricesShown); // unit price
        QCOMPARE(text.contains(QStringLiteral("贰拾伍")), pricesShown); // amount in words
        QCOMPARE(text.contains(QStringLiteral("禾记商贸")), shortName);
        QCOMPARE(text.contains(QStringLiteral("青禾贸易有限公司")), !shortName);
    }

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase skips every test in the class, because each one reads text from
        // a PDF.
        if (!PdfText::available())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed");
    }

    void everyPathHidesPricesAndNamesTheCompany_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("pricesShown");
        QTest::addColumn<bool>("shortName");
        // addRow names the rows from the route, for example "entry, no prices".
        for (const char *path : {"entry", "register", "batch"}) {
            QTest::addRow("%s, no prices", path) << path << "甲商行" << false << true;
            QTest::addRow("%s, prices", path) << path << "乙商行" << true << false;
        }
    }
    void everyPathHidesPricesAndNamesTheCompany()
    {
        QFETCH(QString, path);
        QFETCH(QString, customer);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        const QString format = QStringLiteral("送货单(A4)");
        // The customer picks the stored note that the register and batch routes print. The entry
        // route uses no stored note and previews a new one for the customer's psid.
        const QString number = customer == QStringLiteral("甲商行") ? QStringLiteral("S001") : QStringLiteral("S002");
        QTemporaryDir dir;
        QString text;
        if (path == QStringLiteral("entry")) {
            Posting::Request request;
            request.customerPsid = Sql::scalar(db, "SELECT psid FROM cust WHERE 客户名称 = :kh", {{":kh", customer}});
            request.shownNumber = QStringLiteral("X0001");
            request.date = QDate(2024, 3, 5);
            request.formatName = format;
            // load checks the format and gives an empty document; fill then puts the preview's
            // data into it.
            NoteReport::Loaded loaded = NoteReport::load(db, format);
            QVERIFY(loaded.document);
            NoteReport::fill(*loaded.document, Posting::preview(db, request));
            text = pdfText(*loaded.document, dir, path);
        } else if (path == QStringLiteral("register")) {
            const NoteReport::Loaded loaded = NoteReport::stored(db, psidOf(db, number), format, QStringLiteral("Admin"));
            QVERIFY(loaded.document);
            text = pdfText(*loaded.document, dir, path);
        } else {
            // The batch reads the company's default format rather than taking one as an argument,
            // so that format is set first. The print callback captures the PDF text.
            Sql::exec(db, "UPDATE 销货单位 SET 默认格式 = :f", {{":f", format}});
            const NoteReport::BatchPrinter printer = NoteReport::batchPrinter(
                db, QStringLiteral("Admin"), [&](const ReportDocument &document) { text = pdfText(document, dir, path); });
            QVERIFY(printer.refusal.isEmpty());
            printer.printNote(psidOf(db, number));
        }
        QFETCH(bool, pricesShown);
        QFETCH(bool, shortName);
        checkPaper(text, pricesShown, shortName);
    }

    void formatChecksComeBeforeAnything_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("shipped") << "送货单(A4)" << "";
        QTest::newRow("none chosen") << "" << "请先选择打印报表格式";
        QTest::newRow("statement") << "客户对账单" << "客户对账单在统计报表打印！";
        QTest::newRow("no such format") << "没有这个格式" << "找不到报表格式“没有这个格式”，请另选一个格式。";
        QTest::newRow("no template") << "空格式" << "报表格式“空格式”还没有内容，请在报表设计中编辑或另选一个格式。";
        QTest::newRow("objects missing") << "缺对象格式"
                                         << "报表格式缺少对象：gsbz、ywmc、gsdz、dhcz、wz、yx、sj、lxr、qq、shrq，"
                                            "无法打印。请在报表设计中补上。";
    }
    void formatChecksComeBeforeAnything()
    {
        QFETCH(QString, format);
        QFETCH(QString, refusal);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        // A row with a NULL bc gives a format that exists but has no template.
        Sql::exec(db, "INSERT INTO bbmc (报表名称, bc, 类别) VALUES ('空格式', NULL, '送货单')");
        // A small note layout that lacks most of the objects a delivery note must fill.
        ReportFormats::add(db, QStringLiteral("缺对象格式"), ReportFormats::deliveryNoteKind,
                           TemplateXml::write(ReportFixtures::deliveryNote()));

        const qint64 psid = psidOf(db, QStringLiteral("S001"));
        // load and stored must refuse with the same message, before any note data is used.
        QCOMPARE(NoteReport::load(db, format).refusal, refusal);
        QCOMPARE(NoteReport::stored(db, psid, format, QStringLiteral("Admin")).refusal, refusal);

        // The register's print posts the note only when its format can be printed.
        const NoteReport::Loaded printed = NoteReport::reprint(db, psid, format, QStringLiteral("Admin"));
        QCOMPARE(printed.refusal, refusal);
        QCOMPARE(bool(printed.document), refusal.isEmpty());
        QCOMPARE(column(db, psid, QStringLiteral("状态")).toString(),
                 refusal.isEmpty() ? QStringLiteral("已打印") : QStringLiteral("未打印"));
        QCOMPARE(stock(db, QStringLiteral("A")), refusal.isEmpty() ? 98.0 : 100.0);

        // The batch checks its default format once, before any note is touched.
        Sql::exec(db, "UPDATE 销货单位 SET 默认格式 = :f", {{":f", format}});
        const NoteReport::BatchPrinter batch = NoteReport::batchPrinter(db, QStringLiteral("Admin"), [](const ReportDocument &) {});
        QCOMPARE(batch.refusal, refusal);
        // printNote is empty when the batch is refused, so nothing can be printed with it.
        QCOMPARE(bool(batch.printNote), refusal.isEmpty());
    }

    void reprintPostsOnlyWhatGoesOut()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        const qint64 psid = psidOf(db, QStringLiteral("S002"));
        const QString format = QStringLiteral("送货单(A4)");
        // A printer that fails: the note stays unposted.
        QVERIFY_THROWS_EXCEPTION(CoreError, NoteReport::reprint(db, psid, format, QStringLiteral("Admin"), [](const ReportDocument &) {
            throw CoreError(QStringLiteral("打印机未就绪"));
        }));
        QCOMPARE(column(db, psid, QStringLiteral("状态")).toString(), QStringLiteral("未打印"));
        QCOMPARE(stock(db, QStringLiteral("A")), 100.0);

        int printed = 0;
        // The note is reprinted twice. The print function runs both times, but stock is 98 rather
        // than 96, so posting happened only once.
        for (int i = 0; i < 2; ++i) {
            const NoteReport::Loaded loaded =
                NoteReport::reprint(db, psid, format, QStringLiteral("Admin"), [&](const ReportDocument &) { ++printed; });
            QVERIFY(loaded.document);
        }
        QCOMPARE(printed, 2);
        QCOMPARE(stock(db, QStringLiteral("A")), 98.0); // posted once
        QCOMPARE(column(db, psid, QStringLiteral("状态")).toString(), QStringLiteral("已打印"));
    }

    // One batch, two customers: what is hidden for the first note must not stay hidden for the next.
    void batchFillsEachNoteForItsOwnCustomer()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        Sql::exec(db, "UPDATE 销货单位 SET 默认格式 = '送货单(A4)'");
        QTemporaryDir dir;
        QStringList papers;
        const NoteReport::BatchPrinter printer = NoteReport::batchPrinter(db, QStringLiteral("Admin"), [&](const ReportDocument &document) {
            papers << pdfText(document, dir, QString::number(papers.size()));
        });
        // Both notes are marked. apply with Choice::Print calls printer.printNote for each, and
        // the papers are checked in the order S001, S002.
        const QHash<qint64, bool> marks = {{psidOf(db, QStringLiteral("S001")), true}, {psidOf(db, QStringLiteral("S002")), true}};
        const BatchProcessing::Result result =
            BatchProcessing(db, QString()).apply(BatchProcessing::Choice::Print, marks, QStringLiteral("操作"), QStringLiteral("李四"),
                                      printer.printNote);
        QCOMPARE(result.notes, 2);
        QCOMPARE(papers.size(), 2);
        checkPaper(papers.at(0), false, true); // S001, 甲商行
        checkPaper(papers.at(1), true, false); // S002, 乙商行
        QVERIFY(papers.at(0).contains(QStringLiteral("S001")));
        QVERIFY(papers.at(1).contains(QStringLiteral("S002")));
    }
};

QTEST_MAIN(TestNoteReport)
#include "tst_notereport.moc"
