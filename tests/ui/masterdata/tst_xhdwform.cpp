/*
 * Runs the settings page XhdwForm inside a full MainWindow with the delivery, product and settings
 * screens installed, to show that each setting saved there changes other screens at once. init
 * seeds two products and one customer under the customer tree's root and logs in a "管理" user; each
 * test calls startWindow, which builds the window and checks the entry page has chosen that
 * customer. Tests type into page widgets found by object name, save with "BitBtn2" while
 * MessageBoxCloser answers dialogs, then look at the effect elsewhere: the entry page's number box
 * and drop-downs, the product grid, the customer tree, the database, and the text and pixels of a
 * note printed to PDF. The helper child aborts the whole run with qFatal when a widget name is not
 * found.
 */
#include "core/app/AppContext.h"
#include "core/common/Numbering.h"
#include "core/common/WorkLog.h"
#include "core/db/Sql.h"
#include "core/delivery/DeliveryFixture.h"
#include "core/delivery/WorkingLines.h"
#include "report/ReportDocument.h"
#include "report/output/ReportOutput.h"
#include "support/ChineseTyping.h"
#include "support/FaultInjector.h"
#include "support/MessageBoxCloser.h"
#include "support/NoteFixture.h"
#include "support/PdfText.h"
#include "support/TempDatabase.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PageHost.h"
#include "ui/delivery/DeliveryScreens.h"
#include "ui/delivery/EntryPage.h"
#include "ui/delivery/NotePrintFlow.h"
#include "ui/masterdata/ProductScreens.h"
#include "ui/masterdata/SettingsScreens.h"
#include "ui/masterdata/XhdwForm.h"
#include "ui/widgets/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace DeliveryFixture;

namespace {

// The customer seeded in init; the printed notes are checked for this name.
const QString customerName = QStringLiteral("华南五金");
// The note format passed to printAndPost each time a note is printed.
const QString format = QStringLiteral("送货单(A4)");

// Pixels of the logo's red on the printed page.
int redPixels(const QImage &paper)
{
    // Counts pixels with red above 180 and green and blue below 60; the bool adds 0 or 1, so
    // qRgb(220, 0, 0) counts and white does not.
    int red = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x) {
            const QColor c = paper.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 60 && c.blue() < 60;
        }
    return red;
}

QStringList items(const QComboBox *box)
{
    QStringList list;
    // The texts in their drop-down order, so a list taken before a change can be compared with one
    // taken after.
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

// The settings page as a firm sets itself up: every option it saves changes what the other screens
// do at once, the firm's data reaches the printed note, the counter, the look-up lists and the
// initialisation.
class TestXhdwForm : public QObject
{
    Q_OBJECT

private:
    // Reset in cleanup after the window and context, since both were built on it.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainWindow> m_window;
    // One folder for the whole test object; each test writes its own file names into it.
    QTemporaryDir m_out;
    // psid of the seeded customer, set in init and compared with the customer the entry page
    // picks.
    int m_psid = 0;

    QSqlDatabase db() const { return m_db->db(); }
    // The first EntryPage under the window, or null before startWindow has built one.
    EntryPage *entry() const { return m_window->findChild<EntryPage *>(); }

    template<typename T>
    static T *child(QWidget *window, const char *name)
    {
        // qFatal ends the whole process instead of failing one test, so a renamed widget stops
        // every later test too.
        T *widget = window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }

    XhdwForm *openSettings()
    {
        // openScreen applies the OpenSystemSettings right and returns false when the user lacks
        // it; the page is then looked up among the open pages.
        if (!m_window->openScreen(QStringLiteral("xhdwform"), Rights::Action::OpenSystemSettings))
            return nullptr;
        return qobject_cast<XhdwForm *>(m_window->pages()->openScreen(QStringLiteral("xhdwform")));
    }

    // "保存&T", answering its message; returns what it said.
    static QString saveSettings(XhdwForm *page)
    {
        // Scoped to this call, so lastText is the message of this save only.
        MessageBoxCloser closer;
        child<QPushButton>(page, "BitBtn2")->click();
        return closer.lastText();
    }

    // Selects the category on the page, "增加&A", types the entry into the cell; not saved yet.
    static void typeLookupEntry(XhdwForm *page, const QString &category, const QString &entry)
    {
        auto *categories = child<QTableWidget>(page, "DBGridEh2");
        // Exactly one row of the category table must carry the category's name.
        const auto found = categories->findItems(category, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        categories->setCurrentItem(found.first());
        auto *entries = child<QTableView>(page, "DBGridEh3");
        const int rows = entries->model()->rowCount();
        // "BitBtn8" appends one empty row to the entries view and opens its editor.
        child<QPushButton>(page, "BitBtn8")->click();
        // A QCOMPARE here returns only from this helper, which is why its caller checks
        // currentTestFailed.
        QCOMPARE(entries->model()->rowCount(), rows + 1);
        // The cell's editor; one closed before may still wait for its deletion.
        QLineEdit *editor = nullptr;
        for (QLineEdit *open : entries->viewport()->findChildren<QLineEdit *>()) {
            if (open->isVisible())
                editor = open;
        }
        QVERIFY(editor);
        // The text goes in as committed input-method text rather than plain key presses.
        ChineseTyping::commit(editor, entry);
    }

    static void chooseRule(XhdwForm *page, const QString &rule)
    {
        // Clicks every radio button with that text; a text that matches none clicks nothing and
        // reports nothing.
        for (QRadioButton *option : page->findChildren<QRadioButton *>()) {
            if (option->text() == rule)
                option->click();
        }
    }

    // The customer's working lines: a product with its quantity, one without a quantity, and one
    // the product list does not know.
    void typeLines()
    {
        // A product with quantity 3, one with no quantity, and a code the product list lacks; the
        // three cases the print options act on.
        addLine(db(), m_psid, customerName, QStringLiteral("A1001"), 3, 45);
        addLine(db(), m_psid, customerName, QStringLiteral("B2001"), QVariant(), 12.5);
        addLine(db(), m_psid, customerName, QStringLiteral("NEW9"), 1, 7);
        // Tells the entry page the stored lines changed, so it reloads them before a print.
        emit m_context->linesChanged();
    }

    // 打印 on the entry page straight to "the printer", which writes a PDF; returns its text.
    QString printNote(const QString &pdf, QImage *picture = nullptr)
    {
        auto *flow = entry()->findChild<NotePrintFlow *>();
        // Replaces the printer with a function that writes the PDF and, when asked, renders the
        // first page to an image; it captures pdf and picture by reference.
        flow->setPrinterOutput([&](const ReportDocument &document) {
            document.renderToPdf(pdf);
            if (picture)
                *picture = ReportOutput::toImage(document.render().first(), 100);
        });
        MessageBoxCloser closer;
        // A refused print only warns, so the caller's checks on the text say what went wrong.
        if (!entry()->printAndPost(format, true))
            qWarning() << "not printed:" << closer.texts();
        // Pages are joined with a form feed into one string for the contains checks.
        return PdfText::pages(pdf).join(u'\f');
    }

    void startWindow()
    {
        m_window = std::make_unique<MainWindow>(m_context.get());
        // Screens are installed before start, so the window can open them by name.
        DeliveryScreens::install(m_window.get(), m_context.get());
        ProductScreens::install(m_window.get(), m_context.get());
        SettingsScreens::install(m_window.get(), m_context.get());
        m_window->start();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The entry page must start on the seeded customer, the tree's first leaf.
        QCOMPARE(entry()->customerPsid().toInt(), m_psid);
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        // Both products carry a stock value, A1001 and B2001 match the first two working lines,
        // while NEW9 stays unknown.
        addProduct(db(), {QStringLiteral("A1001"), QStringLiteral("红苹果汁"), 45, 40, 30, 20, QVariant(100)});
        addProduct(db(), {QStringLiteral("B2001"), QStringLiteral("螺丝"), 12.5, 11, 6, 5, QVariant(100)});
        // The tree's root stays the root; the customer is its child and the first leaf.
        const int root = Sql::scalar(db(), QStringLiteral("SELECT psid FROM cust WHERE fatherid = 0")).toInt();
        // The customer uses the "售价1" price column.
        m_psid = addCustomer(db(), customerName, QStringLiteral("售价1"), root);
        m_context = std::make_unique<AppContext>(db(), m_db->folder());
        m_context->setUser(1, QStringLiteral("小王"), QStringLiteral("管理"));
    }
    void cleanup()
    {
        m_window.reset();
        m_context.reset();
        m_db.reset();
    }

    // Only "管理" opens the page; everyone else is told why.
    void openedByAdminOnly_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("opens");
        QTest::newRow("管理") << QStringLiteral("管理") << true;
        QTest::newRow("财务") << QStringLiteral("财务") << false;
        QTest::newRow("操作") << QStringLiteral("操作") << false;
        // An empty right is refused like the other non-admin rights.
        QTest::newRow("none") << QString() << false;
    }
    void openedByAdminOnly()
    {
        QFETCH(QString, right);
        QFETCH(bool, opens);
        m_context->setUser(1, QStringLiteral("小王"), right);
        startWindow();
        MessageBoxCloser closer;
        XhdwForm *page = openSettings();
        QCOMPARE(page != nullptr, opens);
        if (opens) {
            QCOMPARE(page->windowTitle(), QStringLiteral("系统设置"));
            QCOMPARE(m_window->pages()->tabText(m_window->pages()->currentIndex()), QStringLiteral("系统设置"));
            // An admin opens the page with no message at all.
            QVERIFY(closer.boxes().isEmpty());
        } else {
            QCOMPARE(closer.texts(), QStringList{QStringLiteral("管理权限用户才能打开系统设置!")});
            // A refusal shows one warning, its text naming the right needed.
            QCOMPARE(closer.boxes().first().icon, QMessageBox::Warning);
        }
    }

    // Each option, set on the page and saved, changes what it drives without a restart.
    void optionDrivesBehaviour_data()
    {
        // control is the widget's object name, value the state to save, expected the sentence the
        // test builds from what it observes.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("是否删除 on") << "DBCheckBox5" << 1 << "working lines left: 0";
        QTest::newRow("是否删除 off") << "DBCheckBox5" << 0 << "working lines left: 3";
        QTest::newRow("有数量 on") << "DBCheckBox12" << 1 << "line without quantity printed: no";
        QTest::newRow("有数量 off") << "DBCheckBox12" << 0 << "line without quantity printed: yes";
        QTest::newRow("打印用户名 on") << "DBCheckBox2" << 1 << "maker printed: 小王";
        QTest::newRow("打印用户名 off") << "DBCheckBox2" << 0 << "maker printed: 李开单";
        QTest::newRow("是否追加 on") << "DBCheckBox6" << 1 << "unknown product appended: yes";
        QTest::newRow("是否追加 off") << "DBCheckBox6" << 0 << "unknown product appended: no";
        QTest::newRow("是否显示客户 on") << "DBCheckBox8" << 1 << "customer details shown: yes";
        QTest::newRow("是否显示客户 off") << "DBCheckBox8" << 0 << "customer details shown: no";
        QTest::newRow("不显示单价 on") << "DBCheckBox4" << 1 << "cost column for 操作: hidden";
        QTest::newRow("不显示单价 off") << "DBCheckBox4" << 0 << "cost column for 操作: shown";
        QTest::newRow("3 decimals") << "xsw" << 3 << "unit price printed: 45.000";
        QTest::newRow("1 decimal") << "xsw" << 1 << "unit price printed: 45.0";
        // "qcrz" with 保留天数 30: on save the 40-day-old line is removed only when the option is on.
        QTest::newRow("清除日志 on") << "qcrz" << 1 << "log lines older than 30 days: 0";
        QTest::newRow("清除日志 off") << "qcrz" << 0 << "log lines older than 30 days: 1";
    }
    void optionDrivesBehaviour()
    {
        QFETCH(QString, control);
        QFETCH(int, value);
        // The option starts the other way, so only the save can give the expected behaviour.
        const QString column = QMap<QString, QString>{{"DBCheckBox5", "是否删除"}, {"DBCheckBox12", "有数量"},
                                                      {"DBCheckBox2", "打印用户名"}, {"DBCheckBox6", "是否追加"},
                                                      {"DBCheckBox8", "是否显示客户"}, {"DBCheckBox4", "不显示单价"},
                                                      {"xsw", "小数位数"}, {"qcrz", "清除日志"}}.value(control);
        // Checkboxes start at 1 - value, so saving value is the only way to reach it; e.g. value 1
        // starts at 0. The decimals box starts at 2, which neither data row uses.
        setOption(db(), column, control == QStringLiteral("xsw") ? 2 : 1 - value);
        // The fixed maker name that is printed when 打印用户名 is off.
        setOption(db(), QStringLiteral("开单人"), QStringLiteral("李开单"));
        setOption(db(), QStringLiteral("保留天数"), 30);
        startWindow();
        typeLines();
        // Written after the start-up's own pruning, so only a save can remove it.
        WorkLog::write(db(), QStringLiteral("小王"), QStringLiteral("打印送货单-打印"), QDateTime::currentDateTime().addDays(-40));
        // The product page is open already, for a user without 管理.
        DataGrid *products = nullptr;
        // The product page is opened while the user is still "管理", so the test shows an
        // already-open grid reacting to the saved option.
        if (control == QStringLiteral("DBCheckBox4")) {
            QVERIFY(m_window->openScreen(QStringLiteral("SpForm")));
            products = m_window->pages()->openScreen(QStringLiteral("SpForm"))->findChild<DataGrid *>(QStringLiteral("spgrid"));
        }

        XhdwForm *page = openSettings();
        QVERIFY(page);
        if (auto *box = page->findChild<QCheckBox *>(control)) {
            // Confirms the page loaded the opposite state set above.
            QCOMPARE(box->isChecked(), value == 0);
            box->setChecked(value != 0);
        } else {
            // Only "xsw" is a spin box among the controls.
            child<QSpinBox>(page, "xsw")->setValue(value);
        }
        QCOMPARE(saveSettings(page), QStringLiteral("资料已经保存!"));
        // The saved value is read back from the column the control maps to.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT %1 FROM 销货单位").arg(column)).toInt(), value);

        QString seen;
        if (control == QStringLiteral("qcrz")) {
            // Dates compared as ISO strings, so only lines dated before 30 days ago are counted.
            seen = QStringLiteral("log lines older than 30 days: %1")
                       .arg(NoteFixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM wlog WHERE 日期 < '%1'")
                                                         .arg(QDate::currentDate().addDays(-30).toString(Qt::ISODate))));
        } else if (control == QStringLiteral("DBCheckBox8")) {
            seen = QStringLiteral("customer details shown: ")
                + (child<QWidget>(entry(), "kpan")->isVisibleTo(entry()) ? QStringLiteral("yes") : QStringLiteral("no"));
        } else if (control == QStringLiteral("DBCheckBox4")) {
            // The switch to an "操作" user and settingsChanged make the open grid work out its
            // columns again.
            m_context->setUser(2, QStringLiteral("小李"), QStringLiteral("操作"));
            emit m_context->settingsChanged();
            seen = QStringLiteral("cost column for 操作: ")
                + (products->isColumnVisible(QStringLiteral("进价")) ? QStringLiteral("shown") : QStringLiteral("hidden"));
        } else {
            const QString text = printNote(m_out.filePath(QStringLiteral("note.pdf")));
            // The customer's name proves a note was printed before the option's own effect is
            // checked.
            QVERIFY2(text.contains(customerName), qPrintable(text));
            if (control == QStringLiteral("DBCheckBox5"))
                seen = QStringLiteral("working lines left: %1").arg(WorkingLines::count(db(), {customerName, m_psid, QString()}));
            else if (control == QStringLiteral("DBCheckBox12"))
                seen = QStringLiteral("line without quantity printed: ")
                    + (text.contains(QStringLiteral("品名B2001")) ? QStringLiteral("yes") : QStringLiteral("no"));
            else if (control == QStringLiteral("DBCheckBox2"))
                seen = QStringLiteral("maker printed: ")
                    + (text.contains(QStringLiteral("小王")) ? QStringLiteral("小王") : QString())
                    + (text.contains(QStringLiteral("李开单")) ? QStringLiteral("李开单") : QString());
            else if (control == QStringLiteral("DBCheckBox6"))
                seen = QStringLiteral("unknown product appended: ")
                    + (NoteFixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM sp WHERE 商品编号 = 'NEW9'")) == 1
                           ? QStringLiteral("yes") : QStringLiteral("no"));
            else if (control == QStringLiteral("xsw"))
                seen = QStringLiteral("unit price printed: ")
                    + QRegularExpression(QStringLiteral("(?<![\\d.])45(\\.\\d+)?(?![\\d.])")).match(text).captured(0);
        }
        // QTEST compares with the "expected" column of the current row.
        QTEST(seen, "expected");
    }

    // The firm's name, address, phone and logo, typed on the page, are on the next printed note.
    void firmDataReachesThePrintedNote()
    {
        startWindow();
        typeLines();
        XhdwForm *page = openSettings();
        QVERIFY(page);
        // DBEdit1, DBEdit4 and DBEdit5 take the firm's name, address and phone number.
        ChineseTyping::replace(child<QLineEdit>(page, "DBEdit1"), QStringLiteral("青禾五金制品有限公司"));
        ChineseTyping::replace(child<QLineEdit>(page, "DBEdit4"), QStringLiteral("广州市天河区青禾路8号"));
        ChineseTyping::replace(child<QLineEdit>(page, "DBEdit5"), QStringLiteral("020-12345678"));
        // A red logo on white, larger than a logo is kept.
        QImage logo(1200, 600, QImage::Format_RGB32);
        logo.fill(Qt::white);
        for (int y = 100; y < 500; ++y)
            for (int x = 100; x < 1100; ++x)
                logo.setPixel(x, y, qRgb(220, 0, 0));
        const QString logoFile = m_out.filePath(QStringLiteral("logo.png"));
        QVERIFY(logo.save(logoFile));
        page->setPictureChooser([logoFile] { return logoFile; });
        child<QPushButton>(page, "BitBtn5")->click();
        // The chosen picture is shown in "gsbz" before saving.
        QVERIFY(!child<QLabel>(page, "gsbz")->pixmap().isNull());
        // DBCheckBox3 puts the logo on printed notes.
        child<QCheckBox>(page, "DBCheckBox3")->setChecked(true);
        QCOMPARE(saveSettings(page), QStringLiteral("资料已经保存!"));
        const QImage stored = QImage::fromData(
            Sql::scalar(db(), QStringLiteral("SELECT 公司图标 FROM 销货单位")).toByteArray(), "PNG");
        // 1200 by 600 is kept as 480 by 240, scaled to the same 2:1 shape.
        QCOMPARE(stored.size(), QSize(480, 240));

        QImage paper;
        const QString pdf = m_out.filePath(QStringLiteral("firm.pdf"));
        const QString text = printNote(pdf, &paper);
        for (const QString &expected : {QStringLiteral("青禾五金制品有限公司"), QStringLiteral("广州市天河区青禾路8号"),
                                        QStringLiteral("020-12345678")})
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
        // The default firm name text must not appear once the firm's own is saved.
        QVERIFY(!text.contains(QStringLiteral("我的公司")));
        const int withLogo = redPixels(paper);
        // Setting QINGHE_KEEP_OUTPUT keeps the PDF and a screenshot of the page for a look by
        // hand.
        if (const QString keep = qEnvironmentVariable("QINGHE_KEEP_OUTPUT"); !keep.isEmpty()) {
            QFile::copy(pdf, keep + QStringLiteral("/firm-note.pdf"));
            m_window->setGeometry(0, 0, 1366, 768);
            QCoreApplication::processEvents();
            m_window->grab().save(keep + QStringLiteral("/settings-page.png"));
        }

        // Without 打印标志 the logo stays off the paper: the red the format has of its own is all
        // that is left, and the logo's patch is far more than that.
        typeLines();
        child<QCheckBox>(page, "DBCheckBox3")->setChecked(false);
        QCOMPARE(saveSettings(page), QStringLiteral("资料已经保存!"));
        printNote(m_out.filePath(QStringLiteral("nologo.pdf")), &paper);
        const int withoutLogo = redPixels(paper);
        // The logo patch must add more than 1000 red pixels over the second print; the message
        // shows both counts.
        QVERIFY2(withLogo > withoutLogo + 1000, qPrintable(QStringLiteral("%1 / %2").arg(withLogo).arg(withoutLogo)));
    }

    // "加入标志" cancelled leaves the logo; a file that is no picture is refused with a message.
    void logoCancelledOrRefused()
    {
        // A small byte string stands in for a stored logo so a cancelled choice can be seen to
        // leave it.
        Sql::exec(db(), QStringLiteral("UPDATE 销货单位 SET 公司图标 = :p"), {{":p", QByteArray("\x89PNG-old")}});
        startWindow();
        XhdwForm *page = openSettings();
        QVERIFY(page);
        // An empty path is what a cancelled file dialog returns.
        page->setPictureChooser([] { return QString(); });
        {
        // Scoped so it is gone before saveSettings installs its own closer.
        MessageBoxCloser closer;
        child<QPushButton>(page, "BitBtn5")->click();
        QVERIFY(closer.boxes().isEmpty());
        // A cancelled choice leaves nothing pending to save.
        QVERIFY(page->pendingChanges().isEmpty());

        // A text file given a .png name is refused by its content, not its extension.
        const QString text = m_out.filePath(QStringLiteral("地址.png"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("青禾, 广州\n");
        file.close();
        page->setPictureChooser([text] { return text; });
        child<QPushButton>(page, "BitBtn5")->click();
        QCOMPARE(closer.boxes().size(), 1);
        QVERIFY2(closer.lastText().contains(QStringLiteral("不是图片文件")), qPrintable(closer.lastText()));
        QVERIFY(page->pendingChanges().isEmpty());
        }

        // "删除标志" empties it once saved.
        child<QPushButton>(page, "BitBtn7")->click();
        QCOMPARE(saveSettings(page), QStringLiteral("资料已经保存!"));
        // "BitBtn7" only marks the logo for removal; the save writes the null.
        QVERIFY(Sql::scalar(db(), QStringLiteral("SELECT 公司图标 FROM 销货单位")).isNull());
    }

    // The rule chosen on the page gives the entry page's next number at once; "修改" sets the counter
    // and refuses anything but digits.
    void numberingRulesAndCounter()
    {
        startWindow();
        auto *number = child<QLineEdit>(entry(), "shdno");
        XhdwForm *page = openSettings();
        QVERIFY(page);
        const QDate today = QDate::currentDate();

        chooseRule(page, QStringLiteral("每天从1开始"));
        QCOMPARE(saveSettings(page), QStringLiteral("资料已经保存!"));
        // "每天从1开始" numbers as the date in yyyyMMdd followed by a four-digit counter starting at
        // 0001.
        QCOMPARE(number->text(), today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001"));

        chooseRule(page, QStringLiteral("自定前缀"));
        // Choosing "自定前缀" enables the prefix box "zdgs".
        QVERIFY(child<QLineEdit>(page, "zdgs")->isEnabled());
        ChineseTyping::replace(child<QLineEdit>(page, "zdgs"), QStringLiteral("青禾-"));
        QCOMPARE(saveSettings(page), QStringLiteral("资料已经保存!"));
        // The prefix replaces the date, keeping the four-digit counter.
        QCOMPARE(number->text(), QStringLiteral("青禾-0001"));

        MessageBoxCloser closer;
        auto *counter = child<QLineEdit>(page, "eno");
        // Empty text, letters, and a letter O among digits are all refused by "Button1".
        for (const QString &typed : {QString(), QStringLiteral("abc"), QStringLiteral("15O")}) {
            counter->setText(typed);
            child<QPushButton>(page, "Button1")->click();
            QVERIFY2(closer.lastText().contains(QStringLiteral("只能是数字")), qPrintable(closer.lastText()));
            QCOMPARE(closer.boxes().last().icon, QMessageBox::Warning);
            // A refused value leaves the counter row in djno and the entry page's number
            // unchanged.
            QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 送货单号 FROM djno")).toInt(), 1);
            QCOMPARE(number->text(), QStringLiteral("青禾-0001"));
        }
        counter->setText(QStringLiteral("150"));
        child<QPushButton>(page, "Button1")->click();
        QCOMPARE(closer.lastText(), QStringLiteral("送货单号已修改!"));
        // Typing 150 stores 151 in djno and the entry page shows 0151.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 送货单号 FROM djno")).toInt(), 151);
        QCOMPARE(number->text(), QStringLiteral("青禾-0151"));
    }

    // Manual numbering is written the moment it is ticked: the number box opens and the rule closes.
    void manualNumberingTakesEffectAtOnce()
    {
        startWindow();
        auto *number = child<QLineEdit>(entry(), "shdno");
        QVERIFY(number->isReadOnly());
        XhdwForm *page = openSettings();
        QVERIFY(page);
        QVERIFY(child<QGroupBox>(page, "dhgz")->isEnabled());
        // One click writes 是否生成单号 straight away, without "保存".
        child<QCheckBox>(page, "DBCheckBox10")->click();
        QVERIFY(!number->isReadOnly());
        QVERIFY(!child<QGroupBox>(page, "dhgz")->isEnabled());
        QVERIFY(!child<QLineEdit>(page, "zdgs")->isEnabled());
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 是否生成单号 FROM 销货单位")).toInt(), 1);
        // Nothing is left pending, so a later close asks no question.
        QVERIFY(page->pendingChanges().isEmpty());
        child<QCheckBox>(page, "DBCheckBox10")->click();
        QVERIFY(number->isReadOnly());
        QVERIFY(child<QGroupBox>(page, "dhgz")->isEnabled());
    }

    // An entry typed into an empty category is offered in that category's drop-downs after saving,
    // and not before.
    void lookupEntryReachesTheDropDowns_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry");
        // "业务员" starts with no entries, so the new one is the list's first.
        QTest::newRow("业务员 (empty)") << "业务员" << "ywy" << "张三";
        QTest::newRow("送货车牌") << "送货车牌" << "shcp" << "粤A88888";
    }
    void lookupEntryReachesTheDropDowns()
    {
        QFETCH(QString, category);
        QFETCH(QString, box);
        QFETCH(QString, entry);
        startWindow();
        // The drop-downs are found by the object names in the box column.
        auto *dropDown = child<QComboBox>(this->entry(), box.toLatin1().constData());
        const QStringList before = items(dropDown);
        XhdwForm *page = openSettings();
        QVERIFY(page);
        // The category and entry tables show these column titles.
        QCOMPARE(child<QTableWidget>(page, "DBGridEh2")->horizontalHeaderItem(0)->text(), QStringLiteral("项目"));
        QCOMPARE(child<QTableView>(page, "DBGridEh3")->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("选择项"));
        typeLookupEntry(page, category, entry);
        // typeLookupEntry's own failures return only from itself, so the test stops here instead
        // of clicking on.
        if (QTest::currentTestFailed())
            return;
        // Typing alone does not reach the entry page's drop-down.
        QCOMPARE(items(dropDown), before);

        MessageBoxCloser closer;
        // "BitBtn11" saves the entries; no message box means it succeeded.
        child<QPushButton>(page, "BitBtn11")->click();
        QVERIFY2(closer.boxes().isEmpty(), qPrintable(closer.texts().join(u'|')));
        QVERIFY2(items(dropDown).contains(entry), qPrintable(items(dropDown).join(u'|')));
        // Exactly one item is added, so the entry is not doubled.
        QCOMPARE(items(dropDown).size(), before.size() + 1);
    }

    // "系统初始化": asked first, a copy taken, then the tree holds its root alone and the numbers
    // start again; No changes nothing.
    void initialisationFromThePage()
    {
        // One note for the customer, which the initialisation must remove.
        NoteFixture::note(db(), QStringLiteral("202601010001"), customerName, QStringLiteral("已打印"));
        startWindow();
        QVERIFY(m_window->openScreen(QStringLiteral("SpForm")));
        const QAbstractItemModel *productList =
            m_window->pages()->openScreen(QStringLiteral("SpForm"))->findChild<DataGrid *>(QStringLiteral("spgrid"))->view()->model();
        QCOMPARE(productList->rowCount(), 2);
        XhdwForm *page = openSettings();
        QVERIFY(page);
        MessageBoxCloser closer(QMessageBox::No);
        child<QPushButton>(page, "BitBtn12")->click();
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("您是否确定要进行系统初始化操作，初始化后资料将被清除?")});
        QCOMPARE(NoteFixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM shd")), 1);
        // Answering No leaves the tree's root with its one customer.
        QCOMPARE(m_window->customerTree()->topLevelItem(0)->childCount(), 1);

        closer.clear();
        closer.setAnswer(QMessageBox::Yes);
        child<QPushButton>(page, "BitBtn12")->click();
        // Two boxes: the question, then the report.
        QCOMPARE(closer.boxes().size(), 2);
        const QString done = closer.lastText();
        QVERIFY2(done.startsWith(QStringLiteral("系统已初始化！")), qPrintable(done));
        // The third line of the report is the path of the copy taken before clearing.
        const QString copy = done.section(u'\n', 2, 2);
        QVERIFY2(copy.contains(QStringLiteral("数据备份/初始化前-")) && QFileInfo(copy).isFile(), qPrintable(copy));
        QCOMPARE(NoteFixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM shd")), 0);
        QCOMPARE(NoteFixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM sp")), 0);
        QCOMPARE(productList->rowCount(), 0);
        QTreeWidget *tree = m_window->customerTree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("客户名称"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
        // The number on the entry page starts again at 0001.
        QVERIFY(child<QLineEdit>(entry(), "shdno")->text().endsWith(QStringLiteral("0001")));
        // Users and settings stay; the page is still open on them.
        QCOMPARE(NoteFixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM usertable")), 1);

        // Initialising again straight away writes a copy of its own and names it; the copy of the
        // firm's data is kept.
        closer.clear();
        child<QPushButton>(page, "BitBtn12")->click();
        QCOMPARE(closer.boxes().size(), 2);
        const QString again = closer.lastText().section(u'\n', 2, 2);
        QVERIFY2(again != copy && QFileInfo(again).isFile(), qPrintable(again));
        for (const auto &[file, customers] : {std::pair{copy, 1}, std::pair{again, 0}}) {
            {
                // A separate read-only connection named "copy" looks inside each backup without
                // touching the test's own database.
                QSqlDatabase reading = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
                reading.setDatabaseName(file);
                reading.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                QVERIFY(reading.open());
                QCOMPARE(NoteFixture::count(reading, QStringLiteral("SELECT COUNT(*) FROM cust WHERE 客户名称 = '%1'").arg(customerName)),
                         customers);
            }
            // Removed outside the inner block, so the connection handle is destroyed first, as
            // QSqlDatabase::removeDatabase needs.
            QSqlDatabase::removeDatabase(QStringLiteral("copy"));
        }
        if (const QString keep = qEnvironmentVariable("QINGHE_KEEP_OUTPUT"); !keep.isEmpty()) {
            m_window->setGeometry(0, 0, 1366, 768);
            QCoreApplication::processEvents();
            m_window->grab().save(keep + QStringLiteral("/after-initialisation.png"));
        }
    }

    // The right is asked again at the moment of the initialisation.
    void initialisationRefusedWithoutTheRight()
    {
        startWindow();
        XhdwForm *page = openSettings();
        QVERIFY(page);
        // The user is changed after the page is open, so the right is asked again when "BitBtn12"
        // is pressed.
        m_context->setUser(2, QStringLiteral("小李"), QStringLiteral("操作"));
        MessageBoxCloser closer(QMessageBox::Yes);
        child<QPushButton>(page, "BitBtn12")->click();
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("管理权限用户才能打开系统设置!")});
        // Two rows are the tree's root and the seeded customer, both untouched.
        QCOMPARE(NoteFixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM cust")), 2);
        // No "初始化前-" folder in the backup folder: no copy was taken either.
        QVERIFY(!QDir(m_db->folder() + QStringLiteral("/数据备份")).entryList({QStringLiteral("初始化前-*")}, QDir::Dirs).size());
    }

    // Closing the page, or the program, with edits not saved asks; Yes writes them, No drops them.
    void leavingUnsavedAsks_data()
    {
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("program");
        QTest::newRow("page closed, yes") << true << false;
        QTest::newRow("page closed, no") << false << false;
        QTest::newRow("program closed, yes") << true << true;
        QTest::newRow("program closed, no") << false << true;
    }
    void leavingUnsavedAsks()
    {
        QFETCH(bool, answerYes);
        QFETCH(bool, program);
        startWindow();
        XhdwForm *page = openSettings();
        QVERIFY(page);
        // DBEdit13 is saved into 中文简称 and "shdbz" into 送货单备注.
        ChineseTyping::replace(child<QLineEdit>(page, "DBEdit13"), QStringLiteral("青禾"));
        child<QPlainTextEdit>(page, "shdbz")->setPlainText(QStringLiteral("货物当面点清"));
        MessageBoxCloser closer(answerYes ? QMessageBox::Yes : QMessageBox::No);
        if (program)
            m_window->close();
        else
            m_window->pages()->closeActivePage();
        // One question, whether the page or the whole program is closed.
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("您修改了这笔记录,要保存吗?")});
        // The page is gone whatever the answer.
        QVERIFY(!m_window->pages()->openScreen(QStringLiteral("xhdwform")));
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 中文简称 FROM 销货单位")).toString() == QStringLiteral("青禾"), answerYes);
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 送货单备注 FROM 销货单位")).toString() == QStringLiteral("货物当面点清"),
                 answerYes);

        // Nothing edited: closing asks nothing.
        if (program)
            return;
        page = openSettings();
        QVERIFY(page);
        closer.clear();
        m_window->pages()->closeActivePage();
        QVERIFY(closer.boxes().isEmpty());
    }

    // Edits the database refuses on leaving stay on the open page instead of going with it.
    void leavingWhenTheSaveFailsKeepsThePage()
    {
        startWindow();
        XhdwForm *page = openSettings();
        QVERIFY(page);
        ChineseTyping::replace(child<QLineEdit>(page, "DBEdit13"), QStringLiteral("青禾"));
        {
            FaultInjector fault(db());
            // Armed with failAt(1) so that the write made on leaving is refused.
            fault.failAt(1);
            MessageBoxCloser closer(QMessageBox::Yes);
            m_window->pages()->closeActivePage();
            QVERIFY(fault.fired());
            // Existing comment covers the two boxes; the page must stay as it was typed.
            QCOMPARE(closer.texts().size(), 2); // the question, then why it was not saved
        }
        QCOMPARE(m_window->pages()->openScreen(QStringLiteral("xhdwform")), static_cast<QWidget *>(page));
        QCOMPARE(child<QLineEdit>(page, "DBEdit13")->text(), QStringLiteral("青禾"));
        // The edits are still pending, so a later close tries again.
        QVERIFY(!page->pendingChanges().isEmpty());
        {
            // Closing the program meanwhile keeps it open too.
            FaultInjector fault(db());
            fault.failAt(1);
            MessageBoxCloser closer(QMessageBox::Yes);
            // close returns false: the failed save keeps the program open.
            QVERIFY(!m_window->close());
            QVERIFY(fault.fired());
        }
        QCOMPARE(m_window->pages()->openScreen(QStringLiteral("xhdwform")), static_cast<QWidget *>(page));
        MessageBoxCloser closer(QMessageBox::Yes);
        // Without a fault, Yes on leaving writes the edit.
        m_window->pages()->closeActivePage();
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT 中文简称 FROM 销货单位")).toString(), QStringLiteral("青禾"));
    }

    // A firm's first day: its data, logo, daily numbering, a vehicle and a salesman, then a note
    // printed with them; then the initialisation leaves the tree with its root alone.
    void firstDayOfANewFirm()
    {
        startWindow();
        XhdwForm *page = openSettings();
        QVERIFY(page);
        ChineseTyping::replace(child<QLineEdit>(page, "DBEdit1"), QStringLiteral("青禾五金制品有限公司"));
        ChineseTyping::replace(child<QLineEdit>(page, "DBEdit4"), QStringLiteral("广州市天河区青禾路8号"));
        ChineseTyping::replace(child<QLineEdit>(page, "DBEdit5"), QStringLiteral("020-12345678"));
        // A BMP logo shows a format other than PNG is accepted.
        QImage logo(360, 120, QImage::Format_RGB32);
        logo.fill(QColor(0x2e, 0x7d, 0x32));
        const QString logoFile = m_out.filePath(QStringLiteral("qinghe.bmp"));
        QVERIFY(logo.save(logoFile, "BMP"));
        page->setPictureChooser([logoFile] { return logoFile; });
        child<QPushButton>(page, "BitBtn5")->click();
        child<QCheckBox>(page, "DBCheckBox3")->setChecked(true);
        chooseRule(page, QStringLiteral("每天从1开始"));
        QCOMPARE(saveSettings(page), QStringLiteral("资料已经保存!"));
        // Both entries are typed before one "BitBtn11" saves them together.
        typeLookupEntry(page, QStringLiteral("送货车牌"), QStringLiteral("粤A88888"));
        typeLookupEntry(page, QStringLiteral("业务员"), QStringLiteral("张三"));
        {
            MessageBoxCloser closer;
            child<QPushButton>(page, "BitBtn11")->click();
            QVERIFY2(closer.boxes().isEmpty(), qPrintable(closer.texts().join(u'|')));
        }

        // The clerk picks them on the entry page and prints.
        for (const auto &[box, text] : {std::pair{"shcp", QStringLiteral("粤A88888")}, std::pair{"ywy", QStringLiteral("张三")}}) {
            auto *choice = child<QComboBox>(entry(), box);
            QVERIFY2(choice->findText(text) >= 0, box);
            choice->setCurrentIndex(choice->findText(text));
        }
        const QString number = child<QLineEdit>(entry(), "shdno")->text();
        // The daily rule gives today's date followed by 0001.
        QCOMPARE(number, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001"));
        typeLines();
        const QString pdf = m_out.filePath(QStringLiteral("first-day.pdf"));
        const QString text = printNote(pdf);
        for (const QString &expected : {QStringLiteral("青禾五金制品有限公司"), QStringLiteral("广州市天河区青禾路8号"),
                                        QStringLiteral("020-12345678"), number, QStringLiteral("粤A88888")})
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
        // The note's row stores the chosen salesman and vehicle.
        QCOMPARE(NoteFixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM shd WHERE 业务员 = '张三' AND 送货车牌 = '粤A88888'")), 1);
        if (const QString keep = qEnvironmentVariable("QINGHE_KEEP_OUTPUT"); !keep.isEmpty())
            QFile::copy(pdf, keep + QStringLiteral("/first-day.pdf"));

        MessageBoxCloser closer(QMessageBox::Yes);
        child<QPushButton>(page, "BitBtn12")->click();
        QVERIFY2(closer.lastText().startsWith(QStringLiteral("系统已初始化！")), qPrintable(closer.lastText()));
        QTreeWidget *tree = m_window->customerTree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
        // The firm's own data and lists stay.
        QCOMPARE(child<QLineEdit>(page, "DBEdit1")->text(), QStringLiteral("青禾五金制品有限公司"));
        // The initialisation keeps the firm's data on the page and the saved drop-down entries.
        QVERIFY(child<QComboBox>(entry(), "shcp")->findText(QStringLiteral("粤A88888")) >= 0);
    }
};

QTEST_MAIN(TestXhdwForm)
#include "tst_xhdwform.moc"
