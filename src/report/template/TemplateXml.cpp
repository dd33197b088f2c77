/*
 * Turns a ReportTemplate into XML and back. Writing emits a versioned root element holding one
 * page element, an optional print element and one band element per band, with one element per item
 * inside it; attributes at their defaults are left out. Reading walks the same shape with one pull
 * reader per document. It checks every attribute for type and range, refuses unknown elements and
 * nesting, and throws each failure as a CoreError through refuse. The file functions add a size
 * check before reading and an all-or-nothing save when writing.
 */
#include "report/template/TemplateXml.h"

#include "core/common/CoreError.h"
#include "report/render/Expression.h"
#include "report/template/NumberFormat.h"

#include <QColor>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace TemplateXml {

namespace {

const QString rootName = QStringLiteral("qinghe-report");

// Only a scope for Entry; each table below pairs an enum value with the attribute text used in
// both directions.
struct Names
{
    template<typename E>
    struct Entry
    {
        E value;
        const char *name;
    };
};

// Writing looks names up by value and reading looks them up by name, so a value added to one of
// these enums also needs a row here, or it is written as an empty name.
const Names::Entry<ReportBand::Type> bandTypes[] = {
    {ReportBand::Type::ReportTitle, "reportTitle"}, {ReportBand::Type::PageHeader, "pageHeader"},
    {ReportBand::Type::MasterData, "masterData"},   {ReportBand::Type::Summary, "summary"},
    {ReportBand::Type::PageFooter, "pageFooter"},
};
const Names::Entry<ReportItem::Kind> itemKinds[] = {
    {ReportItem::Kind::Text, "text"},     {ReportItem::Kind::Picture, "picture"},
    {ReportItem::Kind::Barcode, "barcode"}, {ReportItem::Kind::Line, "line"},
    {ReportItem::Kind::Rect, "rect"},
};
const Names::Entry<ReportItem::HAlign> hAligns[] = {
    {ReportItem::HAlign::Left, "left"}, {ReportItem::HAlign::Center, "center"}, {ReportItem::HAlign::Right, "right"},
};
const Names::Entry<ReportItem::VAlign> vAligns[] = {
    {ReportItem::VAlign::Top, "top"}, {ReportItem::VAlign::Center, "center"}, {ReportItem::VAlign::Bottom, "bottom"},
};
const Names::Entry<ReportItem::Symbology> symbologies[] = {
    {ReportItem::Symbology::Code128, "code128"}, {ReportItem::Symbology::Ean13, "ean13"},
    {ReportItem::Symbology::QrCode, "qr"},
};

template<typename E, size_t N>
QString nameOf(const Names::Entry<E> (&table)[N], E value)
{
    for (const auto &entry : table) {
        if (entry.value == value)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

// Shortest text that reads back as the same double, so 0.2 is written as "0.2" rather than a long
// expansion, and saved values round-trip exactly.
QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Encodes the side bits as letters in the fixed order l, t, r, b; for example
// FrameLeft|FrameBottom (9) gives "lb". The reader's frameSides() decodes them again.
QString frameText(int sides)
{
    QString text;
    if (sides & ReportItem::FrameLeft)
        text += u'l';
    if (sides & ReportItem::FrameTop)
        text += u't';
    if (sides & ReportItem::FrameRight)
        text += u'r';
    if (sides & ReportItem::FrameBottom)
        text += u'b';
    return text;
}

// Every read failure passes through here, so the user sees one common prefix followed by the
// reason. Being noreturn lets the reader helpers end on it without a return.
[[noreturn]] void refuse(const QString &why)
{
    throw CoreError(QStringLiteral("报表格式无法读取：%1").arg(why));
}

// Holds one QXmlStreamReader over the whole document plus a running item count, so one Reader
// reads one template.
class Reader
{
public:
    explicit Reader(const QByteArray &xml) : m_xml(xml) {}

    // The first start element must be the root, with a version from 1 to currentVersion; after
    // that, each child of the root is dispatched by its name.
    ReportTemplate read()
    {
        if (!nextStart())
            refuse(m_xml.hasError() ? xmlError() : QStringLiteral("不是本程序的报表格式。"));
        if (m_xml.name() != rootName)
            refuse(QStringLiteral("不是本程序的报表格式。"));
        // integer() has no fallback, so a missing or non-numeric version is refused here too.
        const int version = integer(QStringLiteral("version"), 0, 1000000);
        if (version < 1)
            refuse(QStringLiteral("不是本程序的报表格式。"));
        if (version > ReportTemplate::currentVersion)
            refuse(QStringLiteral("这个报表格式来自更新版本的程序（版本 %1）。").arg(version));
        ReportTemplate report;
        report.title = text(QStringLiteral("title"));
        bool sawPage = false;
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("page")) {
                // A second page element reads over the first and starts from its values, except
                // landscape, which falls back to false.
                readPage(report.page);
                sawPage = true;
                skipRest();
            } else if (m_xml.name() == QLatin1String("print")) {
                readPrint(report.print);
                skipRest();
            } else if (m_xml.name() == QLatin1String("band")) {
                // This limit counts bands; the item limit is counted inside readBand across all
                // bands.
                if (report.bands.size() >= maxBands)
                    refuse(QStringLiteral("区域太多（最多 %1 个）。").arg(maxBands));
                // readBand consumes the band's end tag itself, so no skipRest follows it.
                report.bands.append(readBand());
            } else {
                refuse(QStringLiteral("未知的元素“%1”（第 %2 行）。").arg(m_xml.name().toString().left(40)).arg(m_xml.lineNumber()));
            }
        }
        // The rest of the document after the root's end tag is still read, so that any error the
        // reader finds there is still refused.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            refuse(xmlError());
        if (!sawPage)
            refuse(QStringLiteral("缺少页面设置。"));
        return report;
    }

private:
    // A truncated document gets a short message; other errors carry the position and the reader's
    // own description.
    QString xmlError() const
    {
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return QStringLiteral("文件不完整。");
        return QStringLiteral("第 %1 行有误（%2）。").arg(m_xml.lineNumber()).arg(m_xml.errorString());
    }

    // Moves to the next start element anywhere; false at the end.
    bool nextStart()
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            // We never write a DTD; one can only come with entity tricks.
            if (token == QXmlStreamReader::DTD)
                refuse(QStringLiteral("不是本程序的报表格式。"));
        }
        return false;
    }

    // Moves to the next child element of the current element; false at its end tag.
    bool nextChild()
    {
        // Text, comments and whitespace between children are skipped. Each earlier child must
        // already have been consumed up to its end tag, so the EndElement met here belongs to the
        // current element.
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
            // An Invalid token means the reader has stopped on an error; the loop ends and the
            // error is reported below.
            if (token == QXmlStreamReader::Invalid)
                break;
        }
        // Running out of input before the end tag counts as a cut-short file even when the reader
        // has flagged no error.
        refuse(m_xml.hasError() ? xmlError() : QStringLiteral("文件不完整。"));
    }

    // Leaf elements: anything inside them is refused rather than walked, so depth stays bounded.
    void skipRest()
    {
        // Called right after a leaf's attributes are read. It also consumes the leaf's end tag,
        // which the caller's next nextChild() relies on.
        if (nextChild())
            refuse(QStringLiteral("元素“%1”中不应有子元素（第 %2 行）。").arg(m_xml.name().toString().left(40)).arg(m_xml.lineNumber()));
    }

    QString text(const QString &name) const
    {
        const QString value = m_xml.attributes().value(name).toString();
        // Bounds every attribute read as text, including names, labels and the copy-name list, at
        // maxTextLength characters; an absent attribute reads as empty.
        if (value.size() > maxTextLength)
            refuse(QStringLiteral("属性“%1”太长。").arg(name));
        return value;
    }

    bool has(const QString &name) const { return m_xml.attributes().hasAttribute(name); }

    double real(const QString &name, double low, double high, double fallback) const
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double value = m_xml.attributes().value(name).toDouble(&ok);
        // The bounds are inclusive. A value that does not parse, is infinite or NaN, or lies
        // outside them is refused rather than clamped: a page width of 1 (below 10) stops the
        // whole read.
        if (!ok || !std::isfinite(value) || value < low || value > high)
            refuse(QStringLiteral("第 %1 行的“%2”不在 %3 到 %4 之间。")
                       .arg(m_xml.lineNumber()).arg(name, number(low), number(high)));
        return value;
    }

    int integer(const QString &name, int low, int high) const
    {
        bool ok = false;
        // A missing attribute fails to parse here, so callers that allow it to be left out test
        // has() first, as readPrint does for copies.
        const int value = m_xml.attributes().value(name).toInt(&ok);
        if (!ok || value < low || value > high)
            refuse(QStringLiteral("第 %1 行的“%2”有误。").arg(m_xml.lineNumber()).arg(name));
        return value;
    }

    bool flag(const QString &name, bool fallback) const
    {
        if (!has(name))
            return fallback;
        const auto value = m_xml.attributes().value(name);
        // Only these four spellings are accepted, and the match is case-sensitive, so "True" or
        // "yes" is refused.
        if (value == QLatin1String("1") || value == QLatin1String("true"))
            return true;
        if (value == QLatin1String("0") || value == QLatin1String("false"))
            return false;
        refuse(QStringLiteral("第 %1 行的“%2”应为 0 或 1。").arg(m_xml.lineNumber()).arg(name));
    }

    template<typename E, size_t N>
    E choice(const QString &name, const Names::Entry<E> (&table)[N], E fallback) const
    {
        if (!has(name))
            return fallback;
        const auto value = m_xml.attributes().value(name);
        // Matching is exact against the table's names. A present but unknown value is refused; an
        // absent one gives the fallback.
        for (const auto &entry : table) {
            if (value == QLatin1String(entry.name))
                return entry.value;
        }
        refuse(QStringLiteral("第 %1 行的“%2”有误。").arg(m_xml.lineNumber()).arg(name));
    }

    QString colour(const QString &name, const QString &fallback) const
    {
        if (!has(name))
            return fallback;
        const QString value = text(name);
        // A present but empty value is kept as empty, which for fill means no fill. Any other
        // value must be a colour name QColor accepts, such as "#ff0000" or "red".
        if (!value.isEmpty() && !QColor::isValidColorName(value))
            refuse(QStringLiteral("第 %1 行的颜色“%2”有误。").arg(m_xml.lineNumber()).arg(value.left(20)));
        return value;
    }

    void readPage(PageSetup &page)
    {
        page.width = real(QStringLiteral("width"), 10, 2000, page.width);
        page.height = real(QStringLiteral("height"), 10, 5000, page.height);
        // Unlike the sizes, landscape falls back to false rather than to the current value.
        page.landscape = flag(QStringLiteral("landscape"), false);
        page.marginLeft = real(QStringLiteral("left"), 0, 500, page.marginLeft);
        page.marginTop = real(QStringLiteral("top"), 0, 500, page.marginTop);
        page.marginRight = real(QStringLiteral("right"), 0, 500, page.marginRight);
        page.marginBottom = real(QStringLiteral("bottom"), 0, 500, page.marginBottom);
        // Checked after orientation is applied. On portrait A4, a left margin of 100 and a right
        // margin of 106 leave 210 - 206 = 4 mm, which is refused.
        if (page.printableWidth() < 5 || page.printableHeight() < 5)
            refuse(QStringLiteral("页边距太大，纸上没有可打印的地方。"));
    }

    void readPrint(PrintSettings &print)
    {
        print.printer = text(QStringLiteral("printer"));
        print.offsetX = real(QStringLiteral("dx"), -PrintSettings::maxOffset, PrintSettings::maxOffset, 0);
        print.offsetY = real(QStringLiteral("dy"), -PrintSettings::maxOffset, PrintSettings::maxOffset, 0);
        // copies is read only when present, because integer() would refuse a missing attribute.
        print.copies = has(QStringLiteral("copies")) ? integer(QStringLiteral("copies"), 1, PrintSettings::maxCopies) : 1;
        if (has(QStringLiteral("label")))
            print.copyLabel = text(QStringLiteral("label"));
        const QString names = text(QStringLiteral("names"));
        // Names are split on '|', so a name cannot contain that character, and "a|" gives two
        // names, the second empty. The number of names is not tied to copies.
        print.copyNames = names.isEmpty() ? QStringList() : names.split(u'|');
        if (print.copyNames.size() > PrintSettings::maxCopies)
            refuse(QStringLiteral("联的名称太多（最多 %1 个）。").arg(PrintSettings::maxCopies));
    }

    ReportBand readBand()
    {
        ReportBand band;
        band.type = choice(QStringLiteral("type"), bandTypes, ReportBand::Type::MasterData);
        band.name = text(QStringLiteral("name"));
        band.height = real(QStringLiteral("height"), 0, 5000, band.height);
        band.dataSet = text(QStringLiteral("dataset"));
        while (nextChild()) {
            // m_itemCount is a member, so maxItems limits the items of the whole template, not of
            // one band.
            if (++m_itemCount > maxItems)
                refuse(QStringLiteral("对象太多（最多 %1 个）。").arg(maxItems));
            band.items.append(readItem());
        }
        return band;
    }

    // Called with the reader on an item's start element; reads its attributes, then its content up
    // to and including its end tag.
    ReportItem readItem()
    {
        ReportItem item;
        bool known = false;
        // The element's name is the item kind; any other element name inside a band is refused.
        for (const auto &entry : itemKinds) {
            if (m_xml.name() == QLatin1String(entry.name)) {
                item.kind = entry.value;
                known = true;
            }
        }
        if (!known)
            refuse(QStringLiteral("未知的对象类型“%1”（第 %2 行）。").arg(m_xml.name().toString().left(40)).arg(m_xml.lineNumber()));
        // The position used in the messages below is saved now, because readElementText() moves
        // the reader on to the end tag.
        const int line = m_xml.lineNumber();
        item.name = text(QStringLiteral("name"));
        item.x = real(QStringLiteral("x"), -5000, 5000, item.x);
        item.y = real(QStringLiteral("y"), -5000, 5000, item.y);
        item.width = real(QStringLiteral("width"), 0, 5000, item.width);
        item.height = real(QStringLiteral("height"), 0, 5000, item.height);
        item.visible = flag(QStringLiteral("visible"), true);
        // The font falls back to the default family only when the attribute is absent; an empty
        // font attribute gives an empty family, which is what writeItem writes for one.
        item.fontFamily = has(QStringLiteral("font")) ? text(QStringLiteral("font")) : item.fontFamily;
        item.fontSize = real(QStringLiteral("size"), 1, 200, item.fontSize);
        item.bold = flag(QStringLiteral("bold"), false);
        item.italic = flag(QStringLiteral("italic"), false);
        item.underline = flag(QStringLiteral("underline"), false);
        item.hAlign = choice(QStringLiteral("halign"), hAligns, item.hAlign);
        item.vAlign = choice(QStringLiteral("valign"), vAligns, item.vAlign);
        item.wordWrap = flag(QStringLiteral("wrap"), false);
        // An absent format reads as empty and goes through the same check.
        item.numberFormat = text(QStringLiteral("format"));
        if (!NumberFormat::isValid(item.numberFormat))
            refuse(QStringLiteral("第 %1 行的数字格式“%2”有误。").arg(line).arg(item.numberFormat.left(20)));
        item.color = colour(QStringLiteral("color"), item.color);
        item.frameSides = frameSides();
        item.lineWidth = real(QStringLiteral("lineWidth"), 0, 20, item.lineWidth);
        item.fillColor = colour(QStringLiteral("fill"), QString());
        item.keepAspect = flag(QStringLiteral("keepAspect"), true);
        item.symbology = choice(QStringLiteral("symbology"), symbologies, item.symbology);
        item.showBarcodeText = flag(QStringLiteral("showText"), true);

        // ErrorOnUnexpectedElement makes any child element inside an item an error instead of
        // flattening it, so items stay leaves.
        const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            refuse(m_xml.error() == QXmlStreamReader::UnexpectedElementError
                       ? QStringLiteral("对象中不应有子元素（第 %1 行）。").arg(line)
                       : xmlError());
        if (item.kind == ReportItem::Kind::Picture) {
            // Picture content is the stored image in Base64. It is not held to maxTextLength, only
            // to the whole document's maxBytes.
            item.imageData = QByteArray::fromBase64(content.toLatin1());
        } else {
            if (content.size() > maxTextLength)
                refuse(QStringLiteral("对象“%1”的文字太长。").arg(item.name.left(40)));
            item.text = content;
            QString why;
            // Text and barcode content goes through TextExpression::check, so syntax errors in
            // fields and expressions are caught on load. Text on lines and rectangles is kept
            // unchecked.
            if (item.kind != ReportItem::Kind::Line && item.kind != ReportItem::Kind::Rect
                && !TextExpression::check(item.text, &why))
                refuse(QStringLiteral("对象“%1”：%2").arg(item.name.left(40), why));
        }
        return item;
    }

    int frameSides() const
    {
        // An absent or empty frame gives no sides. Letters may come in any order and may repeat:
        // "btl" and "lltb" both give 11.
        int sides = 0;
        const QString value = text(QStringLiteral("frame"));
        for (const QChar c : value) {
            if (c == u'l')
                sides |= ReportItem::FrameLeft;
            else if (c == u't')
                sides |= ReportItem::FrameTop;
            else if (c == u'r')
                sides |= ReportItem::FrameRight;
            else if (c == u'b')
                sides |= ReportItem::FrameBottom;
            else
                refuse(QStringLiteral("第 %1 行的边框“%2”有误。").arg(m_xml.lineNumber()).arg(value.left(10)));
        }
        return sides;
    }

    QXmlStreamReader m_xml;
    int m_itemCount = 0;
};

// Name and geometry are written even when they equal the defaults. For every other attribute, the
// reader's fallback equals ReportItem's default, and that is what lets them be left out below.
void writeItem(QXmlStreamWriter &xml, const ReportItem &item)
{
    // Only what differs from the defaults is written, so files stay short and read back equal.
    const ReportItem d;
    const auto flagAttribute = [&xml](const char *name, bool value) {
        // Flags are written as "1" or "0", two of the four spellings that flag() accepts.
        xml.writeAttribute(QLatin1String(name), value ? QStringLiteral("1") : QStringLiteral("0"));
    };
    xml.writeStartElement(nameOf(itemKinds, item.kind));
    xml.writeAttribute(QStringLiteral("name"), item.name);
    xml.writeAttribute(QStringLiteral("x"), number(item.x));
    xml.writeAttribute(QStringLiteral("y"), number(item.y));
    xml.writeAttribute(QStringLiteral("width"), number(item.width));
    xml.writeAttribute(QStringLiteral("height"), number(item.height));
    if (item.visible != d.visible)
        flagAttribute("visible", item.visible);
    if (item.fontFamily != d.fontFamily)
        xml.writeAttribute(QStringLiteral("font"), item.fontFamily);
    if (item.fontSize != d.fontSize)
        xml.writeAttribute(QStringLiteral("size"), number(item.fontSize));
    if (item.bold != d.bold)
        flagAttribute("bold", item.bold);
    if (item.italic != d.italic)
        flagAttribute("italic", item.italic);
    if (item.underline != d.underline)
        flagAttribute("underline", item.underline);
    if (item.hAlign != d.hAlign)
        xml.writeAttribute(QStringLiteral("halign"), nameOf(hAligns, item.hAlign));
    if (item.vAlign != d.vAlign)
        xml.writeAttribute(QStringLiteral("valign"), nameOf(vAligns, item.vAlign));
    if (item.wordWrap != d.wordWrap)
        flagAttribute("wrap", item.wordWrap);
    if (item.numberFormat != d.numberFormat)
        xml.writeAttribute(QStringLiteral("format"), item.numberFormat);
    if (item.color != d.color)
        xml.writeAttribute(QStringLiteral("color"), item.color);
    if (item.frameSides != d.frameSides)
        xml.writeAttribute(QStringLiteral("frame"), frameText(item.frameSides));
    if (item.lineWidth != d.lineWidth)
        xml.writeAttribute(QStringLiteral("lineWidth"), number(item.lineWidth));
    if (item.fillColor != d.fillColor)
        xml.writeAttribute(QStringLiteral("fill"), item.fillColor);
    if (item.keepAspect != d.keepAspect)
        flagAttribute("keepAspect", item.keepAspect);
    if (item.symbology != d.symbology)
        xml.writeAttribute(QStringLiteral("symbology"), nameOf(symbologies, item.symbology));
    if (item.showBarcodeText != d.showBarcodeText)
        flagAttribute("showText", item.showBarcodeText);
    // Only one payload is written: image bytes for pictures and text for every other kind, so a
    // picture's text or another kind's image data is not saved.
    if (item.kind == ReportItem::Kind::Picture) {
        if (!item.imageData.isEmpty())
            xml.writeCharacters(QString::fromLatin1(item.imageData.toBase64()));
    } else if (!item.text.isEmpty()) {
        // A bare carriage return would come back as a line feed: write it as a character reference.
        const QStringList parts = item.text.split(u'\r');
        // For example, "a\rb" splits into "a" and "b" and is written as a, &#13;, b. An empty
        // part, such as the one between two adjacent returns, writes only the reference.
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                xml.writeEntityReference(QStringLiteral("#13"));
            if (!parts.at(i).isEmpty())
                xml.writeCharacters(parts.at(i));
        }
    }
    xml.writeEndElement();
}

} // namespace

// The size is checked before any parsing, and blank input gets its own message instead of a parser
// error.
ReportTemplate read(const QByteArray &xml)
{
    if (xml.size() > maxBytes)
        refuse(QStringLiteral("文件太大（超过 %1 MB）。").arg(maxBytes / 1024 / 1024));
    if (xml.trimmed().isEmpty())
        refuse(QStringLiteral("内容是空的。"));
    Reader reader(xml);
    return reader.read();
}

// Builds the whole document in memory; its layout of elements is the one Reader::read walks.
QByteArray write(const ReportTemplate &report)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(rootName);
    const bool printSettings = !report.print.isDefault();
    xml.writeAttribute(QStringLiteral("version"), QString::number(printSettings ? ReportTemplate::currentVersion : 1));
    if (!report.title.isEmpty())
        xml.writeAttribute(QStringLiteral("title"), report.title);
    // All page attributes are always written except landscape, which appears only when set; its
    // absence reads back as false.
    xml.writeEmptyElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("width"), number(report.page.width));
    xml.writeAttribute(QStringLiteral("height"), number(report.page.height));
    if (report.page.landscape)
        xml.writeAttribute(QStringLiteral("landscape"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("left"), number(report.page.marginLeft));
    xml.writeAttribute(QStringLiteral("top"), number(report.page.marginTop));
    xml.writeAttribute(QStringLiteral("right"), number(report.page.marginRight));
    xml.writeAttribute(QStringLiteral("bottom"), number(report.page.marginBottom));
    // Each print attribute is left out at its default, matching readPrint's fallbacks: no printer,
    // offsets of 0, one copy, the default label and no names.
    if (printSettings) {
        const PrintSettings &print = report.print;
        xml.writeEmptyElement(QStringLiteral("print"));
        if (!print.printer.isEmpty())
            xml.writeAttribute(QStringLiteral("printer"), print.printer);
        if (print.offsetX != 0)
            xml.writeAttribute(QStringLiteral("dx"), number(print.offsetX));
        if (print.offsetY != 0)
            xml.writeAttribute(QStringLiteral("dy"), number(print.offsetY));
        if (print.copies != 1)
            xml.writeAttribute(QStringLiteral("copies"), QString::number(print.copies));
        if (print.copyLabel != PrintSettings().copyLabel)
            xml.writeAttribute(QStringLiteral("label"), print.copyLabel);
        if (!print.copyNames.isEmpty())
            xml.writeAttribute(QStringLiteral("names"), print.copyNames.join(u'|'));
    }
    for (const ReportBand &band : report.bands) {
        xml.writeStartElement(QStringLiteral("band"));
        xml.writeAttribute(QStringLiteral("type"), nameOf(bandTypes, band.type));
        xml.writeAttribute(QStringLiteral("name"), band.name);
        xml.writeAttribute(QStringLiteral("height"), number(band.height));
        if (!band.dataSet.isEmpty())
            xml.writeAttribute(QStringLiteral("dataset"), band.dataSet);
        for (const ReportItem &item : band.items)
            writeItem(xml, item);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// A file that cannot be opened throws a CoreError without refuse()'s prefix. The size is checked
// from the open file before readAll(), and read() checks the bytes again.
ReportTemplate readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CoreError(QStringLiteral("无法打开报表文件 %1。").arg(path));
    if (file.size() > maxBytes)
        refuse(QStringLiteral("文件太大（超过 %1 MB）。").arg(maxBytes / 1024 / 1024));
    return read(file.readAll());
}

// QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed save
// leaves any existing template as it was; commit() also fails when an earlier write failed.
void writeFile(const ReportTemplate &report, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw CoreError(QStringLiteral("无法写入报表文件 %1。").arg(path));
    file.write(write(report));
    if (!file.commit())
        throw CoreError(QStringLiteral("无法写入报表文件 %1。").arg(path));
}

} // namespace TemplateXml
