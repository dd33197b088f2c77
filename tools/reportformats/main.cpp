// Writes the shipped report formats as XML (for src/core/db/formats/) and renders every format of a
// new database with sample data to PDF, to look at them.
//   qinghe-formats write <folder>
//   qinghe-formats render <folder>
#include "DeliveryNoteFormats.h"
#include "OtherFormats.h"

#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "core/db/Database.h"
#include "core/db/ShippedFormats.h"
#include "core/db/Sql.h"
#include "report/CompanyTexts.h"
#include "report/ReportDocument.h"
#include "report/ReportFormats.h"
#include "report/data/SampleData.h"
#include "report/template/TemplateXml.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds each shipped template in memory and writes it with TemplateXml::writeFile under a fixed
// file name in folder, nine files in all: four delivery-note variants, sales order, goods receipt,
// the two statements and the label page.
void write(const QString &folder)
{
    using DeliveryNoteFormats::Layout;
    // Copies its arguments into a Layout and passes it to DeliveryNoteFormats::build. The width
    // defaults to 241, so only the A4 variant passes a width, 210.
    const auto note = [](const QString &title, double height, double side, double top, double bottom, double scale,
                         bool compact, bool prices, bool dates, double width = 241) {
        Layout l;
        l.title = title;
        l.paperWidth = width;
        l.paperHeight = height;
        l.marginSide = side;
        l.marginTop = top;
        l.marginBottom = bottom;
        l.scale = scale;
        l.compact = compact;
        l.prices = prices;
        l.dateParts = dates;
        return DeliveryNoteFormats::build(l);
    };
    const QDir dir(folder);
    // The four delivery notes differ only in paper height, margins, scale and flags. The 93-high
    // variant is the only one with scale 0.82 and the compact flag, and the no-price variant is
    // the 140-high layout with prices set to false.
    TemplateXml::writeFile(note(QStringLiteral("送货单(二等分)"), 140, 12, 5, 5, 1.0, false, true, true),
                           dir.filePath(QStringLiteral("delivery_241x140.xml")));
    TemplateXml::writeFile(note(QStringLiteral("送货单(三等分)"), 93, 12, 4, 4, 0.82, true, true, true),
                           dir.filePath(QStringLiteral("delivery_241x93.xml")));
    TemplateXml::writeFile(note(QStringLiteral("送货单(A4)"), 297, 8, 10, 10, 1.0, false, true, true, 210),
                           dir.filePath(QStringLiteral("delivery_a4.xml")));
    TemplateXml::writeFile(note(QStringLiteral("送货单(不打单价)"), 140, 12, 5, 5, 1.0, false, false, true),
                           dir.filePath(QStringLiteral("delivery_noprice.xml")));
    TemplateXml::writeFile(OtherFormats::salesOrder(), dir.filePath(QStringLiteral("sales_order.xml")));
    TemplateXml::writeFile(OtherFormats::goodsReceipt(), dir.filePath(QStringLiteral("goods_receipt.xml")));
    TemplateXml::writeFile(OtherFormats::statement(false), dir.filePath(QStringLiteral("statement.xml")));
    TemplateXml::writeFile(OtherFormats::statement(true), dir.filePath(QStringLiteral("statement2.xml")));
    // The label page gets the name sptm.fr3, which is the file name render loads from the program
    // folder.
    TemplateXml::writeFile(OtherFormats::labels(), dir.filePath(QStringLiteral("sptm.fr3")));
}

// Draws a 240×160 transparent image with a filled circle of diameter 160 spanning x 40 to 200 and
// a white character centred in it, then returns it as PNG bytes; render binds these bytes to the
// logo column.
QByteArray sampleLogo()
{
    QImage image(240, 160, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x5f, 0xa8));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(40, 0, 160, 160));
    p.setPen(Qt::white);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(90);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(40, 0, 160, 160), Qt::AlignCenter, QStringLiteral("青"));
    // The painter is ended before the image is saved, so the saved PNG holds the finished drawing.
    p.end();
    QByteArray bytes;
    // The buffer writes straight into bytes and must be opened for writing before image.save can
    // use it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Fills every format with the same fixed text items after the company texts from settings. The
// amounts agree with each other: 1,250.00 + 3,456.78 − 2,000.00 = 2,706.78. yy, mm and dd repeat
// the date given in shrq.
void fillSample(ReportDocument &doc, const SettingsRow &settings)
{
    CompanyTexts::fill(doc, settings);
    doc.setText(QStringLiteral("shdno"), QStringLiteral("SH240315-0027"));
    doc.setText(QStringLiteral("shdbc"), QStringLiteral("SH240315-0027"));
    doc.setText(QStringLiteral("shrq"), QStringLiteral("2024年03月15日"));
    doc.setText(QStringLiteral("kdr"), QStringLiteral("张丽"));
    doc.setText(QStringLiteral("shr"), QStringLiteral("刘强"));
    doc.setText(QStringLiteral("shdbz"), settings.text(QStringLiteral("送货单备注")));
    doc.setText(QStringLiteral("yy"), QStringLiteral("24"));
    doc.setText(QStringLiteral("mm"), QStringLiteral("03"));
    doc.setText(QStringLiteral("dd"), QStringLiteral("15"));
    doc.setText(QStringLiteral("sqje"), QStringLiteral("￥1,250.00"));
    doc.setText(QStringLiteral("bcje"), QStringLiteral("￥3,456.78"));
    doc.setText(QStringLiteral("bcsk"), QStringLiteral("￥2,000.00"));
    doc.setText(QStringLiteral("ljqk"), QStringLiteral("￥2,706.78"));
    doc.setText(QStringLiteral("gystel"), QStringLiteral("0755-2345 6789"));
    doc.setText(QStringLiteral("gysfax"), QStringLiteral("0755-2345 6790"));
    // Joins the address, phone and fax from settings into one line. Because render updates the
    // company row first, these are the sample company's values.
    doc.setText(QStringLiteral("dzdh"), QStringLiteral("地址:") + settings.text(QStringLiteral("公司地址"))
                                            + QStringLiteral("  电话:") + settings.text(QStringLiteral("公司电话"))
                                            + QStringLiteral("  传真:") + settings.text(QStringLiteral("公司传真")));
    doc.setText(QStringLiteral("yf"), QStringLiteral("From: 2024-03-01 To: 2024-03-31"));
    doc.setText(QStringLiteral("kfmc"), QStringLiteral("东方五金机电有限公司"));
    doc.setText(QStringLiteral("dh"), QStringLiteral("0755-8888 1234"));
    // Only templates that contain a dzdh item get these two values; on all others lxr and cz keep
    // what CompanyTexts::fill set.
    if (doc.hasItem(QStringLiteral("dzdh"))) {
        // On statements these are the customer's, not the firm's.
        doc.setText(QStringLiteral("lxr"), QStringLiteral("王经理"));
        doc.setText(QStringLiteral("cz"), QStringLiteral("0755-8888 1235"));
    }
}

// Works on a database in a temporary program folder under the connection name formats. It fills
// the company row, renders each listed format twice and then renders the label page separately.
void render(const QString &folder)
{
    QTemporaryDir programFolder;
    QSqlDatabase db = Database::open(programFolder.path(), QStringLiteral("formats"));
    // The UPDATE has no WHERE clause, so it sets every row of the table; the PNG from sampleLogo
    // is bound as :logo.
    Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET 中文名称 = :n, 英文名称 = :e, 公司地址 = :a, 公司电话 = :t, "
                                 "公司传真 = :f, 公司网址 = :w, 公司邮箱 = :m, 手机 = :s, 联系人 = :c, qq = :q, "
                                 "公司图标 = :logo, 是否打印标志 = 1"),
              {{":n", QStringLiteral("青禾五金贸易有限公司")}, {":e", QStringLiteral("QINGHE HARDWARE TRADING CO., LTD.")},
               {":a", QStringLiteral("广东省佛山市南海区桂城街道工业大道88号")}, {":t", QStringLiteral("0757-8123 4567")},
               {":f", QStringLiteral("0757-8123 4568")}, {":w", QStringLiteral("www.qinghe.example")},
               {":m", QStringLiteral("sales@qinghe.example")}, {":s", QStringLiteral("13800138000")},
               {":c", QStringLiteral("陈先生")}, {":q", QStringLiteral("800012345")}, {":logo", sampleLogo()}});
    // Settings are loaded after the UPDATE, so fillSample sees the sample company values.
    const SettingsRow settings = SettingsRow::load(db);
    const QDir out(folder);
    // n counts the PDFs across all formats and keeps each file name unique. The first rendered
    // format gives f1_6.pdf and f2_40.pdf, and the next one gives f3_6.pdf and f4_40.pdf. Skipped
    // formats do not advance n.
    int n = 0;
    for (const ReportFormats::Row &row : ReportFormats::list(db)) {
        // A format that fromBbmc cannot load produces no PDF and no output line.
        std::optional<ReportDocument> doc = ReportDocument::fromBbmc(db, row.name);
        if (!doc)
            continue;
        // Renders each format once with 6 sample lines and once with 40. The same document is
        // reused, so the second pass sets its data sets over the first pass's under the same keys
        // and calls fillSample again.
        for (int lines : {6, 40}) {
            const auto sets = SampleData::forTemplate(doc->reportTemplate(), lines);
            for (auto it = sets.constBegin(); it != sets.constEnd(); ++it)
                doc->setDataSet(it.key(), it.value());
            fillSample(*doc, settings);
            const QString path = out.filePath(QStringLiteral("f%1_%2.pdf").arg(++n).arg(lines));
            doc->renderToPdf(path);
            // render() is called again only to count the pages. The output line is tab-separated:
            // PDF path, format name and page count.
            std::printf("%s\t%s\t%d pages\n", qPrintable(path), qPrintable(row.name), int(doc->render().size()));
        }
    }
    // The label page is handled apart from the listed formats; it is loaded from the sptm.fr3 file
    // in the program folder.
    ShippedFormats::ensureLabelTemplate(programFolder.path());
    ReportDocument labels = ReportDocument::fromFile(programFolder.filePath(QStringLiteral("sptm.fr3")));
    // A single sample record with name, barcode and price in the tmbdst data set.
    labels.setDataSet(QStringLiteral("tmbdst"),
                      QList<QVariantMap>{{{QStringLiteral("名称"), QStringLiteral("不锈钢六角螺栓 M8")},
                                          {QStringLiteral("条码"), QStringLiteral("6901234567892")},
                                          {QStringLiteral("售价"), 12.5}}});
    // Hides the items numbered 31 to 60 for each of the five prefixes, which makes 150 setVisible
    // calls.
    for (int k = 31; k <= 60; ++k) {
        for (const char *prefix : {"barcode", "sj", "je", "y", "mc"})
            labels.setVisible(QString::fromLatin1(prefix) + QString::number(k), false);
    }
    labels.renderToPdf(out.filePath(QStringLiteral("labels.pdf")));
    // The local handle is dropped before Database::close, so no QSqlDatabase copy still refers to
    // the connection when it is closed.
    db = QSqlDatabase();
    Database::close(QStringLiteral("formats"));
}

} // namespace

// A QGuiApplication is needed because sampleLogo and the renders draw text with QFont and
// QPainter. The exit code is 2 for bad arguments, 1 for a CoreError and 0 on success.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args.at(1) != QLatin1String("write") && args.at(1) != QLatin1String("render"))) {
        std::fprintf(stderr, "usage: qinghe-formats write|render <folder>\n");
        return 2;
    }
    try {
        // Creates the output folder and any missing parents; the result is not checked.
        QDir().mkpath(args.at(2));
        if (args.at(1) == QLatin1String("write"))
            write(args.at(2));
        else
            render(args.at(2));
    } catch (const CoreError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.userMessage()));
        return 1;
    }
    return 0;
}
