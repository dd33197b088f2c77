/*
 * Drives the delivery-note entry page through its widgets against a temporary database, the way a
 * clerk would use it. Each test starts from init, which seeds one customer with a previous debt of
 * 100 and two products, builds the application context, and shows the page on that customer;
 * cleanup tears these down in reverse order. Helpers find boxes by object name and feed the
 * quick-input path: the search box, then the quantity box, each closed by Enter. Money is typed
 * either by key clicks or through the input method. MessageBoxCloser instances catch the boxes the
 * page raises, so each test can compare their texts with what the clerk should be told.
 */
#include "core/app/AppContext.h"
#include "core/common/MoneyText.h"
#include "core/db/Sql.h"
#include "report/ReportFixtures.h"
#include "report/ReportFormats.h"
#include "report/template/TemplateXml.h"
#include "support/ChineseTyping.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/delivery/EntryPage.h"
#include "ui/report/SprnForm.h"
#include "ui/widgets/DataGrid.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// The entry page as a clerk uses it: quick input through the boxes, the balance line, saving.
class TestEntryPage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A fresh database for each test function, so stock, balances and note numbers from one
        // test never reach the next.
        m_db.reset(new TempDatabase);
        const QSqlDatabase db = m_db->db();
        // The customer's id is kept for setCustomer and for reading the balance back; 上欠金额 100 is
        // the starting debt that every expected balance below adds to.
        m_psid = Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 上欠金额) VALUES (0, '华南五金', 100)"))
                     .lastInsertId()
                     .toInt();
        // Prices used throughout: A1001 is 45 at level 售价1 and 40 at 售价2; B2001 is 12.5 and 11.
        // Both start with 100 in stock, so a posted note shows as 100 minus its quantity.
        Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 售价, 售价2, 进价, 库存, 拼音码) VALUES "
                                     "('A1001', '红苹果汁', 45, 40, 30, 100, 'hpgz'), ('B2001', '螺丝', 12.5, 11, 6, 100, 'ls')"));
        m_context.reset(new AppContext(db, m_db->folder()));
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        m_page.reset(new EntryPage(m_context.get()));
        m_page->resize(1200, 700);
        m_page->show();
        // The page must be exposed before focus and key clicks can reach its boxes; a failed wait
        // fails the test function before it starts.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->activateWindow();
        m_page->setCustomer(m_psid);
    }
    void cleanup()
    {
        // The page was built on the context and the context on the database, so each is released
        // before what it was built on.
        m_page.reset();
        m_context.reset();
        m_db.reset();
    }

    void quickInputFillsTheLinesAndTheBalance()
    {
        quickInput(QStringLiteral("hpgz"), QStringLiteral("2"));
        // Without a price level nothing is added and the clerk is told why.
        QCOMPARE(m_lastMessages, QStringList{QStringLiteral("客户价格不能为空")});
        QCOMPARE(lines()->rowCount(), 0);

        // Worked through at 售价2: hpgz ×2 makes one A1001 line at 40. B2001 with an empty quantity
        // counts as 1 at 11. HPGZ ×1 finds the same product despite the case and joins the A1001
        // line. That gives two lines and 3 × 40 + 11 = 131.
        choose("khjg", QStringLiteral("售价2"));
        quickInput(QStringLiteral("hpgz"), QStringLiteral("2"));
        quickInput(QStringLiteral("B2001"), QString());
        quickInput(QStringLiteral("HPGZ"), QStringLiteral("1"));
        QCOMPARE(lines()->rowCount(), 2);
        // The search box is emptied once a line has been added.
        QCOMPARE(edit("sp")->text(), QString());
        edit("bcsk")->setText(QStringLiteral("30"));
        // ljqk is previous debt plus this note minus the payment: 100 + 131 − 30 = 201. jedx
        // spells the 131 in capital Chinese numerals.
        QCOMPARE(edit("bcje")->text(), QStringLiteral("131"));
        QCOMPARE(edit("ljqk")->text(), QStringLiteral("201"));
        QCOMPARE(edit("jedx")->text(), QStringLiteral("人民币壹佰叁拾壹圆整"));
        // The chosen level is the customer's own, kept for the next note.
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT 客户价格 FROM cust WHERE psid = :p"), {{":p", m_psid}}).toString(),
                 QStringLiteral("售价2"));
    }

    void savingCarriesTheBalanceAndAdvancesTheNumber()
    {
        // Two A1001 at 45 make 90; with a payment of 40 the new debt is 100 + 90 − 40 = 150, which
        // the page then shows in sqje as the next note's previous debt.
        choose("khjg", QStringLiteral("售价1"));
        quickInput(QStringLiteral("A1001"), QStringLiteral("2"));
        edit("bcsk")->setText(QStringLiteral("40"));
        const QString number = edit("shdno")->text();
        QVERIFY(!number.isEmpty());
        // Catches the confirmation that saving raises, so the test does not block on it.
        MessageBoxCloser closer;
        m_page->saveWithoutPrinting();
        QCOMPARE(closer.lastText(), QStringLiteral("送货单已经保存!"));
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT 送货单号 FROM shd")).toString(), number);
        QCOMPARE(edit("sqje")->text(), QStringLiteral("150"));
        QCOMPARE(edit("bcsk")->text(), QString());
        // A new note number is drawn once the note is stored.
        QVERIFY(edit("shdno")->text() != number);
        QCOMPARE(lines()->rowCount(), 1);
        QCOMPARE(lines()->index(0, 5).data().toString(), QString()); // 数量 emptied, the line kept
    }

    void printPostsThenPreviews_data()
    {
        // Each row: the format passed to printAndPost, whether the note ends up stored as printed,
        // and the last message the clerk should see, empty when none.
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<QString>("message");
        QTest::newRow("shipped format") << "送货单(A4)" << true << "";
        QTest::newRow("statement refused") << "客户对账单" << false << "客户对账单在统计报表打印！";
        QTest::newRow("no format chosen") << "" << false << "请先选择打印报表格式";
        QTest::newRow("objects missing") << "缺对象格式" << false
                                         << "报表格式缺少对象：gsbz、ywmc、gsdz、dhcz、wz、yx、sj、lxr、qq、shrq，无法打印。请在报表设计中补上。";
        QTest::newRow("format not found") << "没有这个格式" << false << "找不到报表格式“没有这个格式”，请另选一个格式。";
    }
    void printPostsThenPreviews()
    {
        QFETCH(QString, format);
        QFETCH(bool, posted);
        // A layout that lacks most of the objects every delivery note fills.
        ReportFormats::add(m_db->db(), QStringLiteral("缺对象格式"), ReportFormats::deliveryNoteKind,
                           TemplateXml::write(ReportFixtures::deliveryNote()));
        choose("khjg", QStringLiteral("售价1"));
        quickInput(QStringLiteral("A1001"), QStringLiteral("3"));
        const QString number = edit("shdno")->text();
        MessageBoxCloser closer;
        // The preview opens after the note is stored; closing it keeps the posting.
        bool previewShown = false;
        // The preview is modal inside printAndPost, so a zero-time shot, which fires once that
        // dialog's event loop runs, is what can see and close it; when nothing is posted no
        // preview opens and the shot finds no previewForm.
        QTimer::singleShot(0, this, [&previewShown] {
            if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->objectName() == QLatin1String("previewForm")) {
                previewShown = true;
                modal->close();
            }
        });
        // Posted case: 3 × 45 = 135 sold, stock falls from 100 to 97, the note is marked 已打印, a
        // new number is drawn and bcje restarts at 0. Refused cases change none of this, and bcje
        // still shows 135.
        QCOMPARE(m_page->printAndPost(format, false), posted);
        QTEST(closer.lastText(), "message");
        QCOMPARE(previewShown, posted);
        const QSqlDatabase db = m_db->db();
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd WHERE 状态 = '已打印'")).toInt(), posted ? 1 : 0);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A1001'")).toDouble(), posted ? 97.0 : 100.0);
        QCOMPARE(edit("shdno")->text() != number, posted);
        QCOMPARE(edit("bcje")->text(), posted ? QStringLiteral("0") : QStringLiteral("135"));
    }

    // A direct print to the format's printer that cannot print, after the note was stored: the clerk
    // is told which note is stored and where to print it again, never that it printed.
    void failedDirectPrintSaysTheNoteIsStored()
    {
        // The seeded format 送货单(A4) is given a printer name the machine cannot find, so the direct
        // print fails after the note is stored.
        const qint64 format = ReportFormats::find(m_db->db(), QStringLiteral("送货单(A4)"))->id;
        PrintSettings settings;
        settings.printer = QStringLiteral("没有这台打印机");
        ReportFormats::setPrintSettings(m_db->db(), format, settings);
        choose("khjg", QStringLiteral("售价1"));
        quickInput(QStringLiteral("A1001"), QStringLiteral("3"));
        const QString number = edit("shdno")->text();
        MessageBoxCloser closer;
        // Returns true because the note was stored and posted even though nothing printed; stock
        // still falls to 97 and the number advances.
        QVERIFY(m_page->printAndPost(QStringLiteral("送货单(A4)"), true));
        // Exactly one box: the one naming the stored note and the reason, with no separate success
        // message before it.
        QCOMPARE(closer.texts().size(), 1);
        QCOMPARE(closer.lastText(), QStringLiteral("送货单 %1 已经保存，但没有打印出来。可以在“送货单记录”中找到它重新打印。\n"
                                                   "原因：找不到打印机“没有这台打印机”，请检查打印机是否已安装，或在报表格式的打印设置中另选一台。")
                                        .arg(number));
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM shd WHERE 送货单号 = :n"), {{":n", number}}).toInt(), 1);
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A1001'")).toDouble(), 97.0);
        QVERIFY(edit("shdno")->text() != number);
    }

    // "打印送货单" opens the format window in print mode on the chosen format; its 打印 posts the note.
    void printButtonGoesThroughTheFormatWindow()
    {
        choose("khjg", QStringLiteral("售价1"));
        quickInput(QStringLiteral("A1001"), QStringLiteral("2"));
        // shdmc holds the format that the print button opens the format window on.
        choose("shdmc", QStringLiteral("送货单(A4)"));
        QCOMPARE(m_page->findChild<QComboBox *>(QStringLiteral("shdmc"))->currentText(), QStringLiteral("送货单(A4)"));
        MessageBoxCloser closer;
        QString shownFormat;
        bool printModeOnly = false;
        // The format window, then the preview that follows the posting.
        QTimer timer;
        // The format window is modal inside click(), so a repeating timer polls for it. A hidden
        // delete button shows the window is in print mode only. The timer then clicks 打印, and
        // later ticks close the preview that printing opens.
        connect(&timer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *form = qobject_cast<SprnForm *>(modal)) {
                shownFormat = form->formatName();
                printModeOnly = !form->findChild<QPushButton *>(QStringLiteral("delbtn"))->isVisible();
                // Queued, so the timer can answer the preview that opens inside the click.
                QMetaObject::invokeMethod(form->findChild<QPushButton *>(QStringLiteral("prnbtn")), "click",
                                          Qt::QueuedConnection);
            } else if (modal && modal->objectName() == QLatin1String("previewForm")) {
                modal->close();
            }
        });
        timer.start(50);
        // Returns only after the format window and the preview have closed; two A1001 leave stock
        // at 98.
        m_page->findChild<QPushButton *>(QStringLiteral("pshd"))->click();
        timer.stop();
        QCOMPARE(shownFormat, QStringLiteral("送货单(A4)"));
        QVERIFY(printModeOnly);
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM shd WHERE 状态 = '已打印'")).toInt(), 1);
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A1001'")).toDouble(), 98.0);
    }

    void gridEditRecomputes()
    {
        choose("khjg", QStringLiteral("售价1"));
        quickInput(QStringLiteral("A1001"), QStringLiteral("1"));
        QAbstractItemModel *model = lines();
        // Only the quantity and the price level are typed in the grid.
        for (int column = 0; column < model->columnCount(); ++column)
            QCOMPARE(bool(model->flags(model->index(0, column)) & Qt::ItemIsEditable), column == 5 || column == 15);
        // 4 × 45 = 180 in column 8, and with no payment the balance is 100 + 180 = 280.
        QVERIFY(model->setData(model->index(0, 5), QStringLiteral("4")));
        QCOMPARE(model->index(0, 8).data().toString(), QStringLiteral("180"));
        QCOMPARE(edit("ljqk")->text(), QStringLiteral("280"));
        // Another price level on the line takes that level's price.
        QVERIFY(model->setData(model->index(0, 15), QStringLiteral("售价2")));
        QCOMPARE(model->index(0, 6).data().toString(), QStringLiteral("40"));
        QCOMPARE(model->index(0, 8).data().toString(), QStringLiteral("160"));
        MessageBoxCloser closer;
        // A quantity that is not a number is refused, its message caught, and the cell keeps 4.
        QVERIFY(!model->setData(model->index(0, 5), QStringLiteral("四")));
        QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("4"));
    }

    // Money typed the ways a clerk types it is read, shown in the balance and posted.
    void moneyAsAClerkTypesIt_data()
    {
        // Rows give the box, the typed text, the expected ljqk, the note column the box is saved
        // to and the number stored there. For a payment the balance is 100 + 90 − payment, e.g.
        // 100 + 90 − 1200.5 = −1010.5; for a debt it is debt + 90, e.g. 300.5 + 90 = 390.5.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("balance");    // ljqk
        QTest::addColumn<QString>("noteColumn"); // where the note stores the box
        QTest::addColumn<double>("stored");
        QTest::newRow("payment with separators") << "bcsk" << "1,200.50" << "-1010.5" << "本次收款" << 1200.5;
        QTest::newRow("payment in 元") << "bcsk" << "200元" << "-10" << "本次收款" << 200.0;
        QTest::newRow("payment in full-width digits") << "bcsk" << QString::fromUtf8("１２００") << "-1010" << "本次收款" << 1200.0;
        QTest::newRow("debt with separators") << "sqje" << "1,200.50" << "1290.5" << "上欠金额" << 1200.5;
        QTest::newRow("debt full-width in 元") << "sqje" << QString::fromUtf8("３００．５元") << "390.5" << "上欠金额" << 300.5;
    }
    void moneyAsAClerkTypesIt()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, noteColumn);
        QFETCH(double, stored);
        choose("khjg", QStringLiteral("售价1"));
        quickInput(QStringLiteral("A1001"), QStringLiteral("2")); // 90, on a debt of 100
        // Full-width rows go through the input method, the others by key clicks.
        typeMoney(box, text);
        QTEST(edit("ljqk")->text(), "balance");
        MessageBoxCloser closer;
        m_page->saveWithoutPrinting();
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("送货单已经保存!")});
        const QSqlDatabase db = m_db->db();
        // The box's figure is stored with the note, and the customer's debt afterwards equals the
        // balance shown before saving.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT %1 FROM shd").arg(noteColumn)).toDouble(), stored);
        QFETCH(QString, balance);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", m_psid}}).toDouble(),
                 balance.toDouble());
    }

    // Money that cannot be read is refused where it is typed and holds back every posting.
    void unreadableMoneyIsRefused_data()
    {
        // Each row is refused for a different reason: letters, a comma used as a decimal point, a
        // third decimal place below one fen, 块 in place of 元, and an amount in Chinese words.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("payment in words") << "bcsk" << "abc";
        QTest::newRow("payment with a decimal comma") << "bcsk" << "12,50";
        QTest::newRow("payment below a fen") << "bcsk" << "1.005";
        QTest::newRow("payment in 块") << "bcsk" << "200块";
        QTest::newRow("debt in words") << "sqje" << "两百";
    }
    void unreadableMoneyIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        choose("khjg", QStringLiteral("售价1"));
        quickInput(QStringLiteral("A1001"), QStringLiteral("2"));
        QLineEdit *money = edit(box.toLatin1().constData());
        // The expected text comes from MoneyText itself, so the test follows whatever wording it
        // gives for each input.
        const QString refusal = MoneyText::refusal(text);
        {
            // This closer covers only the check on leaving the box; it is gone before the postings
            // are tried.
            MessageBoxCloser closer;
            typeMoney(box, text);
            // Leaving the box: the clerk is told, and is back in the box.
            edit("sp")->setFocus();
            // QTRY_COMPARE waits, since the refusal can come after setFocus has returned.
            QTRY_COMPARE(closer.texts(), QStringList{refusal});
            QCOMPARE(focusOnReturn(), money);
            QCOMPARE(money->text(), text);
            // No balance is shown from a figure that cannot be read.
            QCOMPARE(edit("ljqk")->text(), QString());
        }
        const QSqlDatabase db = m_db->db();
        const QString number = edit("shdno")->text();
        MessageBoxCloser closer;
        // Each of the three ways to post (save, request print, print and post) repeats the same
        // refusal. None stores a note, moves debt or stock, or draws a new number.
        m_page->saveWithoutPrinting();
        QVERIFY(!m_page->requestPrint());
        QVERIFY(!m_page->printAndPost(QStringLiteral("送货单(A4)"), false));
        QCOMPARE(closer.texts(), (QStringList{refusal, refusal, refusal}));
        QCOMPARE(focusOnReturn(), money);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toInt(), 0);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", m_psid}}).toDouble(), 100.0);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = 'A1001'")).toDouble(), 100.0);
        QCOMPARE(edit("shdno")->text(), number);

        // Mended, the same note goes through.
        closer.clear();
        // With a readable 20 in the same box, the same page saves the note.
        typeMoney(box, QStringLiteral("20"));
        m_page->saveWithoutPrinting();
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("送货单已经保存!")});
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toInt(), 1);
    }

    // Closing the program with a box still unreadable asks nothing (and posts nothing).
    void closingWithUnreadableMoneyShowsNoMessage()
    {
        // No price level or lines are needed; the page is destroyed with sqje still unreadable,
        // and the stored debt stays 100.
        typeMoney(QStringLiteral("sqje"), QStringLiteral("abc"));
        MessageBoxCloser closer;
        m_page.reset();
        QCOMPARE(closer.texts(), QStringList());
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", m_psid}}).toDouble(), 100.0);
    }

    // A payment typed for one customer is cleared when another customer is chosen.
    void paymentStaysWithItsCustomer()
    {
        const QSqlDatabase db = m_db->db();
        // A second customer owing 20, who already has 售价1 as price level, so quick input works for
        // it without choosing one.
        const int other = Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 客户价格, 上欠金额) "
                                                       "VALUES (0, '华东五金', '售价1', 20)"))
                              .lastInsertId()
                              .toInt();
        choose("khjg", QStringLiteral("售价1"));
        typeMoney(QStringLiteral("bcsk"), QStringLiteral("50"));
        // The same customer chosen again (a click in the tree) keeps what was typed.
        m_page->setCustomer(m_psid);
        QCOMPARE(edit("bcsk")->text(), QStringLiteral("50"));

        // Switching customers drops the 50. Two B2001 at 12.5 make 25, so the balance is 20 + 25 =
        // 45, and the note stores no payment. The first customer's debt stays 100.
        m_page->setCustomer(other);
        QCOMPARE(edit("bcsk")->text(), QString());
        quickInput(QStringLiteral("B2001"), QStringLiteral("2"));
        QCOMPARE(edit("ljqk")->text(), QStringLiteral("45"));
        MessageBoxCloser closer;
        m_page->saveWithoutPrinting();
        QCOMPARE(closer.lastText(), QStringLiteral("送货单已经保存!"));
        QVERIFY(Sql::scalar(db, QStringLiteral("SELECT 本次收款 FROM shd WHERE 客户名称 = '华东五金'")).isNull());
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", other}}).toDouble(), 45.0);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", m_psid}}).toDouble(), 100.0);
    }

    // The name box renames the customer, but never to a name another customer has.
    void nameBoxRefusesAnotherCustomersName()
    {
        const QSqlDatabase db = m_db->db();
        // The other customer has number E01, which the refusal must name.
        Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 客户编号) VALUES (0, '华东五金', 'E01')"));
        MessageBoxCloser closer;
        // Typed through the input method as Chinese is typed; moving focus to lxr is what triggers
        // the check.
        ChineseTyping::replace(edit("custname"), QStringLiteral("华东五金"));
        edit("lxr")->setFocus();
        QTRY_COMPARE(closer.texts(), QStringList{QStringLiteral("已有客户“华东五金”（编号 E01），客户名称不能重复，请换一个名称。")});
        // The box returns to the old name, and neither customer row changes.
        QCOMPARE(edit("custname")->text(), QStringLiteral("华南五金"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM cust WHERE 客户名称 = '华东五金'")).toInt(), 1);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 客户名称 FROM cust WHERE psid = :p"), {{":p", m_psid}}).toString(),
                 QStringLiteral("华南五金"));
    }

    // The grid menu's writes that the database refuses are told to the clerk; the lines stay as they were.
    void gridMenuWriteRefusedByTheDatabase_data()
    {
        // Each row: the grid menu action to pick, and the trigger timing that makes its write on
        // cust_sp fail.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("增加") << "增加" << "BEFORE INSERT";
        QTest::newRow("删除") << "删除" << "BEFORE DELETE";
        QTest::newRow("全部删除") << "全部删除" << "BEFORE DELETE";
    }
    void gridMenuWriteRefusedByTheDatabase()
    {
        QFETCH(QString, action);
        QFETCH(QString, trigger);
        choose("khjg", QStringLiteral("售价1"));
        quickInput(QStringLiteral("A1001"), QStringLiteral("2"));
        // Makes the first line current, on its 数量 cell, before the menu opens.
        m_page->grid()->setCurrentSourceRow(0, QStringLiteral("数量"));
        // The trigger text is the test's own.
        Sql::exec(m_db->db(), QStringLiteral("CREATE TRIGGER refuse %1 ON cust_sp BEGIN SELECT RAISE(ABORT, 'locked'); END").arg(trigger));
        // Answers any question box with Yes, so a confirmation cannot stop the action before its
        // write.
        MessageBoxCloser closer(QMessageBox::Yes);
        QTimer pick;
        // The context menu runs its own event loop, so a timer polls for the popup and picks the
        // action by its text with Enter.
        connect(&pick, &QTimer::timeout, this, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *item : menu->actions()) {
                    if (item->text() == action) {
                        menu->setActiveAction(item);
                        QTest::keyClick(menu, Qt::Key_Return);
                        return;
                    }
                }
            }
        });
        pick.start(20);
        // Emitting the signal directly opens the menu the way a right click on the grid would.
        emit m_page->grid()->view()->customContextMenuRequested(QPoint(5, 5));
        QTRY_VERIFY(!closer.texts().isEmpty());
        pick.stop();
        // On failure the message shows the actual text, so a wrong wording is easy to read.
        QVERIFY2(closer.lastText().startsWith(QStringLiteral("数据保存不成功！")), qPrintable(closer.lastText()));
        QCOMPARE(lines()->rowCount(), 1);
        // The one line remains, both in the grid and in cust_sp.
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM cust_sp")).toInt(), 1);
    }

    void enterMovesAlongTheHeader()
    {
        // Enter moves focus along the header boxes in order: custname, then lxr, then shdz.
        edit("custname")->setFocus();
        QTest::keyClick(edit("custname"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("lxr"));
        QTest::keyClick(edit("lxr"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("shdz"));
    }

private:
    // Boxes are found by object name; a name not on the page gives null.
    QLineEdit *edit(const char *name) const { return m_page->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // Lines are read from the grid's source model, whose column numbers the tests use.
    QAbstractItemModel *lines() const { return m_page->grid()->sourceModel(); }

    void choose(const char *name, const QString &text)
    {
        auto *box = m_page->findChild<QComboBox *>(QString::fromLatin1(name));
        // findText gives −1 for text not in the box, which leaves no choice selected.
        box->setCurrentIndex(box->findText(text));
    }

    // Where the clerk is once the message box has closed and the page is active again.
    QWidget *focusOnReturn()
    {
        // A closed message box can leave the page inactive, so it is activated again before focus
        // is read; null if it never becomes active.
        m_page->activateWindow();
        if (!QTest::qWaitForWindowActive(m_page.get()))
            return nullptr;
        return QApplication::focusWidget();
    }

    // Typed into a money box as a clerk would: ASCII by keys, anything else through the input method.
    void typeMoney(const QString &box, const QString &text)
    {
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        QLineEdit *money = edit(box.toLatin1().constData());
        money->setFocus();
        // Selecting and deleting clears the box through editing, as the clerk would.
        money->selectAll();
        money->del();
        // Full-width digits and 元 are above 0x7F, so such text goes through the input method;
        // plain ASCII such as "1,200.50" goes by key clicks.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(money, text);
        else
            ChineseTyping::commit(money, text);
    }

    // Text and quantity typed, Enter in the quantity box goes back to the search box and adds the line.
    void quickInput(const QString &text, const QString &quantity)
    {
        // Collects any message raised while the line is added; the texts end up in m_lastMessages.
        MessageBoxCloser closer;
        // A message box closed before takes the activation with it.
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        edit("sp")->setFocus();
        edit("sp")->setText(text);
        QTest::keyClick(edit("sp"), Qt::Key_Return);
        // Enter in the search box must move focus to the quantity box; if not, the helper stops
        // here.
        QCOMPARE(QApplication::focusWidget(), edit("tempedit"));
        edit("tempedit")->setText(quantity);
        QTest::keyClick(edit("tempedit"), Qt::Key_Return);
        m_lastMessages = closer.texts();
    }

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<EntryPage> m_page;
    // The seeded customer's id, set in init.
    int m_psid = 0;
    // Messages from the last quickInput only; each call overwrites them.
    QStringList m_lastMessages;
};

QTEST_MAIN(TestEntryPage)
#include "tst_entrypage.moc"
