#include "core/app/AppContext.h"
#include "core/common/Numbering.h"
#include "core/db/Sql.h"
#include "core/delivery/DeliveryFixture.h"
#include "core/delivery/WorkingLines.h"
#include "report/ReportDocument.h"
#include "report/output/ReportOutput.h"
#include "support/ChineseTyping.h"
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

const QString customerName = QStringLiteral("华南五金");
const QString format = QStringLiteral("送货单(A4)");

QStringList items(const QComboBox *box)
{
    QStringList list;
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
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainWindow> m_window;
    QTemporaryDir m_out;
    int m_psid = 0;

    QSqlDatabase db() const { return m_db->db(); }
    EntryPage *entry() const { return m_window->findChild<EntryPage *>(); }

    template<typename T>
    static T *child(QWidget *window, const char *name)
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }

    XhdwForm *openSettings()
    {
        if (!m_window->openScreen(QStringLiteral("xhdwform"), Rights::Action::OpenSystemSettings))
            return nullptr;
        return qobject_cast<XhdwForm *>(m_window->pages()->openScreen(QStringLiteral("xhdwform")));
    }

    // "保存&T", answering its message; returns what it said.
    static QString saveSettings(XhdwForm *page)
    {
        MessageBoxCloser closer;
        child<QPushButton>(page, "BitBtn2")->click();
        return closer.lastText();
    }

    // The customer's working lines: a product with its quantity, one without a quantity, and one
    // the product list does not know.
    void typeLines()
    {
        addLine(db(), m_psid, customerName, QStringLiteral("A1001"), 3, 45);
        addLine(db(), m_psid, customerName, QStringLiteral("B2001"), QVariant(), 12.5);
        addLine(db(), m_psid, customerName, QStringLiteral("NEW9"), 1, 7);
        emit m_context->linesChanged();
    }

    // 打印 on the entry page straight to "the printer", which writes a PDF; returns its text.
    QString printNote(const QString &pdf, QImage *picture = nullptr)
    {
        auto *flow = entry()->findChild<NotePrintFlow *>();
        flow->setPrinterOutput([&](const ReportDocument &document) {
            document.renderToPdf(pdf);
            if (picture)
                *picture = ReportOutput::toImage(document.render().first(), 100);
        });
        MessageBoxCloser closer;
        if (!entry()->printAndPost(format, true))
            qWarning() << "not printed:" << closer.texts();
        return PdfText::pages(pdf).join(u'\f');
    }

    void startWindow()
    {
        m_window = std::make_unique<MainWindow>(m_context.get());
        DeliveryScreens::install(m_window.get(), m_context.get());
        ProductScreens::install(m_window.get(), m_context.get());
        SettingsScreens::install(m_window.get(), m_context.get());
        m_window->start();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCOMPARE(entry()->customerPsid().toInt(), m_psid);
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        addProduct(db(), {QStringLiteral("A1001"), QStringLiteral("红苹果汁"), 45, 40, 30, 20, QVariant(100)});
        addProduct(db(), {QStringLiteral("B2001"), QStringLiteral("螺丝"), 12.5, 11, 6, 5, QVariant(100)});
        // The tree's root stays the root; the customer is its child and the first leaf.
        const int root = Sql::scalar(db(), QStringLiteral("SELECT psid FROM cust WHERE fatherid = 0")).toInt();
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
            QVERIFY(closer.boxes().isEmpty());
        } else {
            QCOMPARE(closer.texts(), QStringList{QStringLiteral("管理权限用户才能打开系统设置!")});
            QCOMPARE(closer.boxes().first().icon, QMessageBox::Warning);
        }
    }

    // Each option, set on the page and saved, changes what it drives without a restart.
    void optionDrivesBehaviour_data()
    {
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
    }
    void optionDrivesBehaviour()
    {
        QFETCH(QString, control);
        QFETCH(int, value);
        // The option starts the other way, so only the save can give the expected behaviour.
        const QString column = QMap<QString, QString>{{"DBCheckBox5", "是否删除"}, {"DBCheckBox12", "有数量"},
                                                      {"DBCheckBox2", "打印用户名"}, {"DBCheckBox6", "是否追加"},
                                                      {"DBCheckBox8", "是否显示客户"}, {"DBCheckBox4", "不显示单价"},
                                                      {"xsw", "小数位数"}}.value(control);
        setOption(db(), column, control == QStringLiteral("xsw") ? 2 : 1 - value);
        setOption(db(), QStringLiteral("开单人"), QStringLiteral("李开单"));
        startWindow();
        typeLines();
        // The product page is open already, for a user without 管理.
        DataGrid *products = nullptr;
        if (control == QStringLiteral("DBCheckBox4")) {
            QVERIFY(m_window->openScreen(QStringLiteral("SpForm")));
            products = m_window->pages()->openScreen(QStringLiteral("SpForm"))->findChild<DataGrid *>(QStringLiteral("spgrid"));
        }

        XhdwForm *page = openSettings();
        QVERIFY(page);
        if (auto *box = page->findChild<QCheckBox *>(control)) {
            QCOMPARE(box->isChecked(), value == 0);
            box->setChecked(value != 0);
        } else {
            child<QSpinBox>(page, "xsw")->setValue(value);
        }
        QCOMPARE(saveSettings(page), QStringLiteral("资料已经保存!"));
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT %1 FROM 销货单位").arg(column)).toInt(), value);

        QString seen;
        if (control == QStringLiteral("DBCheckBox8")) {
            seen = QStringLiteral("customer details shown: ")
                + (child<QWidget>(entry(), "kpan")->isVisibleTo(entry()) ? QStringLiteral("yes") : QStringLiteral("no"));
        } else if (control == QStringLiteral("DBCheckBox4")) {
            m_context->setUser(2, QStringLiteral("小李"), QStringLiteral("操作"));
            emit m_context->settingsChanged();
            seen = QStringLiteral("cost column for 操作: ")
                + (products->isColumnVisible(QStringLiteral("进价")) ? QStringLiteral("shown") : QStringLiteral("hidden"));
        } else {
            const QString text = printNote(m_out.filePath(QStringLiteral("note.pdf")));
            QVERIFY2(text.contains(customerName), qPrintable(text));
            if (control == QStringLiteral("DBCheckBox5"))
                seen = QStringLiteral("working lines left: %1").arg(WorkingLines::count(db(), {customerName, m_psid}));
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
        QTEST(seen, "expected");
    }
};

QTEST_MAIN(TestXhdwForm)
#include "tst_xhdwform.moc"
