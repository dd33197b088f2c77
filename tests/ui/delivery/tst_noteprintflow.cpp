/*
 * Exercises NotePrintFlow on a note already stored in a temporary database, with the printer
 * replaced by a function that records the note numbers sent to it. init seeds product A with 100
 * in stock and note S002 for three of it, still 未打印, then builds the context and the flow on a
 * plain widget. Tests call print, preview, run and batchPrinter, and answer their modal windows
 * with timers. They then check stock, the note's status and the wlog entries to see what was
 * posted.
 */
#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "support/MessageBoxCloser.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"
#include "ui/delivery/NotePreviewDialog.h"
#include "ui/delivery/NotePrintFlow.h"
#include "ui/report/SprnForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace NoteFixture;

// The print flow as the register and batch printing use it, on a stored note: refusals keep the
// window open and post nothing, a print posts once, a direct print goes to the printer output.
class TestNotePrintFlow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db.reset(new TempDatabase);
        const QSqlDatabase db = m_db->db();
        product(db, QStringLiteral("A"), 100);
        // S002 takes 3 of A, so a posting shows as stock 97.
        m_psid = note(db, QStringLiteral("S002"), QStringLiteral("乙商行"), QStringLiteral("未打印"), {{QStringLiteral("A"), 3.0}});
        m_context.reset(new AppContext(db, m_db->folder()));
        m_context->setUser(QVariant(), QStringLiteral("Admin"), QStringLiteral("管理"));
        m_screen.reset(new QWidget);
        m_flow = new NotePrintFlow(m_context.get(), m_screen.get());
        // Every direct print lands here in place of a printer, recording the number numberOf reads
        // from the filled document.
        m_flow->setPrinterOutput([this](const ReportDocument &document) { m_printed << numberOf(document); });
    }
    void cleanup()
    {
        m_screen.reset();
        m_context.reset();
        m_db.reset();
        // Cleared so each test counts only its own prints.
        m_printed.clear();
    }

    void printPostsOnceAndRefusalsPostNothing_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("windowCloses");
        QTest::addColumn<int>("printedDirectly");
        QTest::addColumn<bool>("previewShown");
        // Columns: the format; direct print or through the preview; the expected message; print's
        // return value; prints reaching the printer output per round; whether a preview opens.
        QTest::newRow("direct print") << "送货单(A4)" << true << "" << true << 1 << false;
        QTest::newRow("print into the preview") << "送货单(A4)" << false << "" << true << 0 << true;
        QTest::newRow("statement format") << "客户对账单" << true << "客户对账单在统计报表打印！" << false << 0 << false;
        QTest::newRow("no format") << "" << false << "请先选择打印报表格式" << false << 0 << false;
        QTest::newRow("unknown format") << "没有这个格式" << true << "找不到报表格式“没有这个格式”，请另选一个格式。" << false << 0 << false;
    }
    void printPostsOnceAndRefusalsPostNothing()
    {
        QFETCH(QString, format);
        QFETCH(bool, direct);
        QFETCH(bool, windowCloses);
        QFETCH(int, printedDirectly);
        QFETCH(bool, previewShown);
        const NotePrintFlow::Note stored = NotePrintFlow::storedNote(m_context.get(), m_psid, format);
        MessageBoxCloser closer;
        // Two rounds print the same stored note. The second must not post again, so stock drops
        // once and the status is set once.
        for (int round = 0; round < 2; ++round) {
            bool previewed = false;
            QTimer answer; // gone with the round, so it never answers a later one
            answer.setSingleShot(true);
            connect(&answer, &QTimer::timeout, this, [&previewed] {
                if (auto *preview = qobject_cast<NotePreviewDialog *>(QApplication::activeModalWidget())) {
                    previewed = true;
                    preview->close();
                }
            });
            // The zero-time shot fires once print enters the preview's event loop; with no preview
            // it fires later and finds nothing.
            answer.start(0);
            QCOMPARE(m_flow->print(stored, format, direct), windowCloses);
            QCOMPARE(previewed, previewShown);
        }
        QFETCH(QString, message);
        // A refusal is shown once per round.
        QCOMPARE(closer.texts(), (message.isEmpty() ? QStringList() : QStringList{message, message}));
        // Printed twice, the note took its quantities once.
        QCOMPARE(m_printed.size(), 2 * printedDirectly);
        QCOMPARE(stock(m_db->db(), QStringLiteral("A")), windowCloses ? 97.0 : 100.0);
        QCOMPARE(column(m_db->db(), m_psid, QStringLiteral("状态")).toString(),
                 windowCloses ? QStringLiteral("已打印") : QStringLiteral("未打印"));
        // wlog gets one 打印 entry per round, whether the print was refused or not.
        QCOMPARE(count(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM wlog WHERE 操作 = '打印送货单-打印'")), 2);
    }

    // A direct print that fails posts nothing: the note is posted exactly when its print went out.
    void failedDirectPrintPostsNothing()
    {
        // A printer output that throws makes the direct print fail; the CoreError text is what the
        // clerk is shown.
        m_flow->setPrinterOutput([](const ReportDocument &) { throw CoreError(QStringLiteral("打印机没有响应")); });
        MessageBoxCloser closer;
        const NotePrintFlow::Note stored = NotePrintFlow::storedNote(m_context.get(), m_psid, QStringLiteral("送货单(A4)"));
        QVERIFY(!m_flow->print(stored, QStringLiteral("送货单(A4)"), true));
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("打印机没有响应")});
        QCOMPARE(stock(m_db->db(), QStringLiteral("A")), 100.0);
        QCOMPARE(column(m_db->db(), m_psid, QStringLiteral("状态")).toString(), QStringLiteral("未打印"));
    }

    void previewPostsNothing()
    {
        // storedNote is given no format here; preview takes its format as an argument.
        const NotePrintFlow::Note stored = NotePrintFlow::storedNote(m_context.get(), m_psid, QString());
        QString previewedNumber;
        QTimer answer;
        answer.setSingleShot(true);
        connect(&answer, &QTimer::timeout, this, [&previewedNumber] {
            if (auto *preview = qobject_cast<NotePreviewDialog *>(QApplication::activeModalWidget())) {
                previewedNumber = numberOf(preview->document());
                preview->close();
            }
        });
        answer.start(0);
        m_flow->preview(stored, QStringLiteral("送货单(A4)"));
        QCOMPARE(previewedNumber, QStringLiteral("S002"));
        QCOMPARE(stock(m_db->db(), QStringLiteral("A")), 100.0);
        // Previewing logs 预览 once and leaves stock at 100.
        QCOMPARE(count(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM wlog WHERE 操作 = '打印送货单-预览'")), 1);

        MessageBoxCloser closer;
        m_flow->preview(stored, QStringLiteral("客户对账单"));
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("客户对账单在统计报表打印！")});
    }

    // The whole flow: the window opens on the note's format in the note's mode; 打印 with 直接打印
    // goes to the printer and closes it.
    void runOpensTheWindowOnTheNotesFormat()
    {
        // With 直接打印 set, the window's 打印 goes to the printer output instead of a preview.
        Sql::exec(m_db->db(), QStringLiteral("UPDATE 销货单位 SET 直接打印 = 1"));
        QString shownFormat;
        QString shownMode;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            if (auto *window = qobject_cast<SprnForm *>(QApplication::activeModalWidget())) {
                shownFormat = window->formatName();
                shownMode = window->origin();
                QMetaObject::invokeMethod(window->findChild<QPushButton *>(QStringLiteral("prnbtn")), "click",
                                          Qt::QueuedConnection);
            }
        });
        timer.start(30);
        QVERIFY(m_flow->run(NotePrintFlow::storedNote(m_context.get(), m_psid, QStringLiteral("送货单(A4)"))));
        timer.stop();
        QCOMPARE(shownFormat, QStringLiteral("送货单(A4)"));
        QCOMPARE(shownMode, QStringLiteral("s"));
        QCOMPARE(m_printed, QStringList{QStringLiteral("S002")});
        QCOMPARE(stock(m_db->db(), QStringLiteral("A")), 97.0);
    }

    // A note's own check that fails opens no window.
    void refusedCheckOpensNoWindow()
    {
        NotePrintFlow::Note checked = NotePrintFlow::storedNote(m_context.get(), m_psid, QStringLiteral("送货单(A4)"));
        // ready is the note's own check; returning false ends run before any window opens, so the
        // timer finds none.
        checked.ready = [] { return false; };
        bool windowShown = false;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            if (QWidget *window = QApplication::activeModalWidget()) {
                windowShown = true;
                window->close();
            }
        });
        timer.start(30);
        QVERIFY(!m_flow->run(checked));
        timer.stop();
        QVERIFY(!windowShown);
    }

    // Batch printing: the default format is checked before any note; each note goes to the same printer output.
    void batchPrinterUsesTheDefaultFormatAndTheOutput()
    {
        // A default format that does not exist is refused when the batch printer is made, and
        // printNote is left empty.
        Sql::exec(m_db->db(), QStringLiteral("UPDATE 销货单位 SET 默认格式 = '没有这个格式'"));
        NoteReport::BatchPrinter refused = m_flow->batchPrinter();
        QCOMPARE(refused.refusal, QStringLiteral("找不到报表格式“没有这个格式”，请另选一个格式。"));
        QVERIFY(!refused.printNote);

        Sql::exec(m_db->db(), QStringLiteral("UPDATE 销货单位 SET 默认格式 = '送货单(A4)'"));
        NoteReport::BatchPrinter printer = m_flow->batchPrinter();
        QVERIFY(printer.refusal.isEmpty());
        // Printing by the note's id goes through the same printer output as direct prints.
        printer.printNote(m_psid);
        QCOMPARE(m_printed, QStringList{QStringLiteral("S002")});
    }

private:
    // The note a filled format holds, as its header data set gives it.
    static QString numberOf(const ReportDocument &document)
    {
        // Row 0 of the xhbdbst data set holds the note's header, including 送货单号.
        return document.dataSets().value(QStringLiteral("xhbdbst")).value(0, QStringLiteral("送货单号")).toString();
    }

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QWidget> m_screen;
    NotePrintFlow *m_flow = nullptr;
    qint64 m_psid = 0;
    QStringList m_printed; // the numbers of the notes that went to the printer output
};

QTEST_MAIN(TestNotePrintFlow)
#include "tst_noteprintflow.moc"
