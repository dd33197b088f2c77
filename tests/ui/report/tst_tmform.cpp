/*
 * Drives the barcode-label window as a user would, against a fresh temporary database holding
 * three products, one of them without a barcode. Each test opens TmForm for one product, fills the
 * count box and the first cell, and presses the print button through print. When a ReportPreview
 * shows, print saves its pages to a PDF and closes it; an empty path means the window refused
 * first, and MessageBoxCloser collects that warning. scanCells then reads each of the 60 cells of
 * the PDF at the barcode positions taken from the same layout file, and sheet builds the list
 * those cells should match. init and cleanup rebuild and drop the database and context around
 * every test, with the context dropped first.
 */
#include "core/app/AppContext.h"
#include "core/db/ShippedFormats.h"
#include "core/db/Sql.h"
#include "core/masterdata/ProductTableModel.h"
#include "report/LabelSheet.h"
#include "report/output/ReportOutput.h"
#include "report/template/TemplateXml.h"
#include "support/BarcodeScan.h"
#include "support/MessageBoxCloser.h"
#include "support/PreviewPrint.h"
#include "support/TempDatabase.h"
#include "ui/masterdata/SpForm.h"
#include "ui/report/ReportDesigner.h"
#include "ui/report/TmForm.h"
#include "ui/widgets/DataGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What a scanner reads in each of the 60 cells of the printed page, from the label layout's geometry.
QStringList scanCells(const QString &pdf, const QString &layout)
{
    // Renders the layout once with all cellCount labels starting at cell 1, so every barcode
    // element is on page 0 and its position can be read from there.
    const QList<RenderedPage> full =
        LabelSheet::prepare(layout, {{QStringLiteral("条码"), QStringLiteral("1")}}, {LabelSheet::cellCount, 1}).render();
    // One rectangle per cell, at index cell number minus one.
    QList<QRectF> areas(LabelSheet::cellCount);
    for (const ReportItem &element : full.value(0).elements) {
        // Only barcode elements count; their names are "barcode" followed by the 1-based cell
        // number, so "barcode12" fills areas[11]. Each box is widened by 3 on the left and right
        // and by 1 at the top and bottom.
        if (element.kind == ReportItem::Kind::Barcode)
            areas[element.name.mid(int(qstrlen("barcode"))).toInt() - 1] =
                QRectF(element.x, element.y, element.width, element.height).adjusted(-3, -1, 3, 1);
    }
    return BarcodeScan::areas(pdf, areas);
}

// The cells of a sheet as they should read: the printed ones, blank before and after.
QStringList sheet(const QString &read, int count, int firstCell)
{
    QStringList cells;
    // Example: read "X", count 8 and firstCell 50 give blanks for cells 1–49, "X" for cells 50–57
    // and blanks for cells 58–60.
    for (int cell = 1; cell <= LabelSheet::cellCount; ++cell)
        cells << (cell >= firstCell && cell < firstCell + count ? read : QString());
    return cells;
}

} // namespace

// The label window as a user drives it from the product screen: the count box, the first cell,
// the preview whose barcodes scan, and the designer whose saved layout the next print uses.
class TestTmForm : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init for every test and reset in cleanup after m_context, which was created from
    // this database and its folder.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
    // One output directory for the whole run; each test passes its own file name to print, so the
    // PDFs do not overwrite each other.
    QTemporaryDir m_out;

    // Copies the product's whole sp row into a map keyed by field name, the form TmForm is built
    // from; an unknown code gives an empty map.
    QVariantMap product(const QString &code)
    {
        QSqlQuery query = Sql::exec(m_db->db(), QStringLiteral("SELECT * FROM sp WHERE 商品编号 = :c"), {{":c", code}});
        QVariantMap row;
        if (query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                row.insert(query.record().fieldName(i), query.value(i));
        }
        return row;
    }

    void addProduct(const QString &code, const QString &name, const QString &barcode)
    {
        // Every product sells at 12.5; an empty barcode is stored as NULL, which is how P-03 ends
        // up with no barcode.
        Sql::exec(m_db->db(), QStringLiteral("INSERT INTO sp (商品编号, 名称, 条码, 售价) VALUES (:c, :n, :b, 12.5)"),
                  {{":c", code}, {":n", name}, {":b", barcode.isEmpty() ? QVariant() : QVariant(barcode)}});
    }

    // Prints through the window; the pages the preview showed go to a PDF (empty path when no preview opened).
    QString print(TmForm &form, const QString &count, int firstCell, const QString &name)
    {
        // Edit1 is the count box and startCell the first cell on the sheet; both are set before
        // the click so that validation sees them.
        form.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(count);
        form.findChild<QSpinBox *>(QStringLiteral("startCell"))->setValue(firstCell);
        QString pdf;
        // Runs only if a preview opens. It writes the previewed pages to name.pdf and rejects the
        // preview so the click can return. When a message box refuses the print instead, pdf stays
        // empty.
        QPointer<QTimer> waiting = whenShown<ReportPreview>([&](ReportPreview *preview) {
            pdf = m_out.filePath(name + QStringLiteral(".pdf"));
            ReportOutput::toPdf(preview->pages(), pdf);
            preview->reject();
        });
        form.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        // Deletes the timer whenShown armed if it is still waiting because no preview came, so it
        // cannot fire during a later test; when the timer is already gone, the QPointer is null
        // and the delete does nothing.
        delete waiting.data();
        return pdf;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_context = std::make_unique<AppContext>(m_db->db(), m_db->folder());
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        // Two barcodes of different shape (SP-0042 and a 13-digit one) plus P-03 without any; the
        // print tests choose among them.
        addProduct(QStringLiteral("P-01"), QStringLiteral("六角螺栓"), QStringLiteral("SP-0042"));
        addProduct(QStringLiteral("P-02"), QStringLiteral("平垫圈"), QStringLiteral("6901234567892"));
        addProduct(QStringLiteral("P-03"), QStringLiteral("弹簧"), QString());
    }
    void cleanup()
    {
        // The context goes first because it was created from m_db's database.
        m_context.reset();
        m_db.reset();
    }

    void opensFromTheProductScreenWithTheChosenProduct()
    {
        SpForm page(m_context.get());
        page.show();
        DataGrid *grid = page.grid();
        // Waits until the grid shows the three products added by init.
        QTRY_VERIFY(grid->view()->model()->rowCount() == 3);
        // Finds P-02 by its code instead of assuming the order of the model's rows.
        for (int row = 0; row < 3; ++row) {
            if (page.products()->record(row).value(QStringLiteral("商品编号")).toString() == QLatin1String("P-02"))
                grid->setCurrentSourceRow(row, QStringLiteral("名称"));
        }
        auto *button = page.findChild<QPushButton *>(QStringLiteral("ll"));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("打印条码"));
        QString title, shownProduct, instruction, name;
        // Runs once the label window shows: it records its name, title and texts, checks the three
        // buttons and closes it with Escape.
        whenShown<TmForm>([&](TmForm *form) {
            name = form->objectName();
            title = form->windowTitle();
            shownProduct = form->findChild<QLabel *>(QStringLiteral("productLabel"))->text();
            instruction = form->findChild<QLabel *>(QStringLiteral("Label2"))->text();
            QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("打印条码&P"));
            QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("BitBtn3"))->text(), QStringLiteral("条码设置&S"));
            QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->text(), QStringLiteral("关闭 Esc"));
            QTest::keyClick(form, Qt::Key_Escape);
        });
        button->click();
        QCOMPARE(name, QStringLiteral("tmForm"));
        QCOMPARE(title, QStringLiteral("打印条码"));
        QVERIFY2(shownProduct.contains(QStringLiteral("平垫圈")) && shownProduct.contains(QStringLiteral("6901234567892")),
                 qPrintable(shownProduct));
        QVERIFY(instruction.contains(QStringLiteral("每页最多打印 60 个条码")));
        // Opening the window writes a log row, and the newest wlog entry must be that row.
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT 操作 FROM wlog ORDER BY id DESC LIMIT 1")).toString(),
                 QStringLiteral("仓库管理-产品-打印条码"));
    }

    void countThatCannotPrintIsRefused_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << 1 << "请先输入打印条码数量!";
        QTest::newRow("letters") << "十二" << 1 << "请输入 0 到 60 之间的整数";
        QTest::newRow("fraction") << "2.5" << 1 << "请输入 0 到 60 之间的整数";
        QTest::newRow("more than a sheet") << "61" << 1 << "请输入 0 到 60 之间的整数";
        // From cell 55 only cells 55 to 60 are left on the 60-cell sheet, 60 − 55 + 1 = 6, so a
        // count of 10 is refused.
        QTest::newRow("more than the rest") << "10" << 55 << "从第 55 个开始，这一页最多还能打印 6 个条码。";
    }

    void countThatCannotPrintIsRefused()
    {
        QFETCH(QString, count);
        QFETCH(int, firstCell);
        QFETCH(QString, message);
        TmForm form(m_context.get(), product(QStringLiteral("P-01")));
        form.show();
        MessageBoxCloser closer;
        // An empty path shows that no preview opened.
        QCOMPARE(print(form, count, firstCell, QStringLiteral("refused")), QString());
        QCOMPARE(closer.boxes().size(), 1);
        QVERIFY2(closer.lastText().contains(message), qPrintable(closer.lastText()));
        QCOMPARE(closer.boxes().first().title, QStringLiteral("信息"));
        QCOMPARE(closer.boxes().first().icon, QMessageBox::Warning);
        // Focus returns to the count box; the check also passes when the window is not active,
        // since focus cannot be seen then.
        QVERIFY(form.findChild<QLineEdit *>(QStringLiteral("Edit1"))->hasFocus() || !form.isActiveWindow());
    }

    void productWithoutBarcodeIsRefused()
    {
        TmForm form(m_context.get(), product(QStringLiteral("P-03")));
        form.show();
        MessageBoxCloser closer;
        // A count of 5 from cell 1 is valid, so only the missing barcode can cause the refusal.
        QCOMPARE(print(form, QStringLiteral("5"), 1, QStringLiteral("none")), QString());
        QVERIFY2(closer.lastText().contains(QStringLiteral("该产品没有条码")), qPrintable(closer.lastText()));
    }

    void printedLabelsScan_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("firstCell");
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("seven") << "7" << 1;
        QTest::newRow("full sheet") << "60" << 1;
        // Cells 50–57 print and cells 58–60 stay blank.
        QTest::newRow("rest of a used sheet") << "8" << 50;
    }

    void printedLabelsScan()
    {
        QFETCH(QString, count);
        QFETCH(int, firstCell);
        TmForm form(m_context.get(), product(QStringLiteral("P-01")));
        form.show();
        // A fresh database folder has no label layout yet; the line after the print checks that
        // printing wrote one.
        QVERIFY(!QFile::exists(form.templatePath()));
        MessageBoxCloser closer;
        const QString pdf = print(form, count, firstCell, QStringLiteral("labels-%1-%2").arg(count).arg(firstCell));
        QCOMPARE(closer.texts(), QStringList());
        QVERIFY(!pdf.isEmpty());
        QVERIFY(QFile::exists(form.templatePath())); // the shipped layout, written when missing
        // SP-0042 scans as Code 128 in every printed cell and nowhere else.
        QCOMPARE(scanCells(pdf, form.templatePath()), sheet(QStringLiteral("CODE-128:SP-0042"), count.toInt(), firstCell));
    }

    void designerLayoutIsUsedByTheNextPrint()
    {
        TmForm form(m_context.get(), product(QStringLiteral("P-02")));
        form.show();
        // The shipped layout draws Code 128; the designer turns the barcodes into EAN-13 and saves.
        QCOMPARE(scanCells(print(form, QStringLiteral("2"), 1, QStringLiteral("before")), form.templatePath()),
                 sheet(QStringLiteral("CODE-128:6901234567892"), 2, 1));
        // Filled in by the designer handler; checked after the designer closes.
        QString designedFile;
        bool saved = false;
        whenShown<ReportDesigner>([&](ReportDesigner *designer) {
            ReportTemplate layout = designer->currentTemplate();
            // Empty when the layout has no bands; otherwise the name of the first item of its
            // first band, which is later expected to be mc1.
            designedFile = layout.bands.isEmpty() ? QString() : layout.bands.first().items.first().name;
            // Every barcode item in every band switches to EAN-13; other items keep their
            // settings.
            for (ReportBand &band : layout.bands) {
                for (ReportItem &item : band.items) {
                    if (item.kind == ReportItem::Kind::Barcode)
                        item.symbology = ReportItem::Symbology::Ean13;
                }
            }
            // The change is applied through the designer with a label, then saved to the layout
            // file; saved records whether that succeeded before the designer is rejected.
            designer->change(layout, QStringLiteral("条码类型"));
            saved = designer->save();
            designer->reject();
        });
        // BitBtn3 opens the designer, which fires the handler above.
        form.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
        QVERIFY(saved);
        QCOMPARE(designedFile, QStringLiteral("mc1")); // the label page, not a blank one
        // Seven labels from cell 3 fill cells 3 to 9 and now scan as EAN-13, so this print read
        // the layout the designer saved.
        QCOMPARE(scanCells(print(form, QStringLiteral("7"), 3, QStringLiteral("after")), form.templatePath()),
                 sheet(QStringLiteral("EAN-13:6901234567892"), 7, 3));

        // A product whose code is no EAN-13 is refused by that layout, with the reason.
        TmForm other(m_context.get(), product(QStringLiteral("P-01")));
        other.show();
        MessageBoxCloser closer;
        // The second window uses the same saved EAN-13 layout; SP-0042 does not fit it, so no
        // preview opens and the path is empty.
        QCOMPARE(print(other, QStringLiteral("1"), 1, QStringLiteral("wrong")), QString());
        QVERIFY2(closer.lastText().contains(QStringLiteral("不能打印成 EAN-13")), qPrintable(closer.lastText()));
    }

    // A label page file that names a printer in its print settings prints there from the preview:
    // one that is not installed is said before any print dialog opens.
    void labelPagePrintsOnItsOwnPrinter()
    {
        TmForm form(m_context.get(), product(QStringLiteral("P-02")));
        form.show();
        // Makes sure the shipped layout file exists, since no print has written it yet in this
        // test.
        QVERIFY(ShippedFormats::ensureLabelTemplate(m_db->folder()));
        ReportTemplate layout = TemplateXml::readFile(form.templatePath());
        // A printer name the test expects not to be found.
        layout.print.printer = QStringLiteral("标签打印机");
        TemplateXml::writeFile(layout, form.templatePath());
        form.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("2"));
        MessageBoxCloser closer;
        // The click goes through PreviewPrint, whose result records whether a preview appeared and
        // whether a print dialog opened.
        const PreviewPrint printed =
            PreviewPrint::press([&form] { form.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click(); });
        QVERIFY(printed.previewShown);
        QVERIFY(!printed.dialogOpened);
        // On failure, every collected message is shown, joined by "|".
        QVERIFY2(closer.lastText().startsWith(QStringLiteral("找不到打印机“标签打印机”")), qPrintable(closer.texts().join(u'|')));
    }
};

QTEST_MAIN(TestTmForm)
#include "tst_tmform.moc"
