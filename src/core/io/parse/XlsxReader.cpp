/*
 * Reads one worksheet of an .xlsx package. The package relationships point to the workbook, which
 * lists sheet names with relationship ids. The workbook's relationships then lead to the sheet
 * part, the shared strings and the styles. Shared strings and per-style date flags go into a
 * SheetContext, filled before the sheet part is parsed because readCell looks cells up in it. Each
 * part is unpacked under a size cap, and malformed XML or references throw SheetError.
 */
#include "core/io/parse/XlsxReader.h"

#include "core/io/SheetError.h"
#include "core/io/SheetTableBuilder.h"
#include "core/io/parse/NumberFormats.h"

#include <QHash>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cmath>

namespace {

struct SheetEntry
{
    QString name;
    QString relationId;
};

[[noreturn]] void fail(const QString &detail)
{
    throw SheetError(SheetError::Kind::Unreadable, detail);
}

// Reads one part completely, refusing parts that unpack beyond the limit (zip bombs).
QByteArray readPart(QuaZip &zip, const QString &name, const SheetLimits &limits, bool required)
{
    // Part names match in any case; a missing optional part yields an empty array, which callers
    // treat as absent.
    if (!zip.setCurrentFile(name, QuaZip::csInsensitive)) {
        if (required)
            fail(QStringLiteral("缺少 %1").arg(name));
        return {};
    }
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("无法解压 %1").arg(name));
    QByteArray data;
    // Reading in 64 KiB pieces and checking before each append keeps the buffer within
    // maxPartBytes however far the entry unpacks.
    char buffer[65536];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            fail(QStringLiteral("无法解压 %1").arg(name));
        if (n == 0)
            break;
        if (data.size() + n > limits.maxPartBytes)
            throw SheetError(SheetError::Kind::TooLarge, QStringLiteral("%1 太大").arg(name));
        data.append(buffer, n);
    }
    file.close();
    return data;
}

QString folderOf(const QString &part)
{
    // "xl/workbook.xml" gives "xl/"; a name without a slash gives an empty folder, the package
    // root.
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship target relative to the part that names it, as a path inside the package.
QString resolveTarget(const QString &baseFolder, const QString &target)
{
    // Example: base "xl/worksheets/" with "../media/a.png" gives "xl/media/a.png". A leading slash
    // starts at the package root, and ".." above the root is dropped.
    QString path = target.startsWith(u'/') ? target.mid(1) : baseFolder + target;
    QStringList parts;
    for (const QString &piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (piece != QLatin1String("."))
            parts.append(piece);
    }
    return parts.join(u'/');
}

QString attribute(const QXmlStreamReader &xml, QLatin1String localName)
{
    // Compares local names only, so a prefixed attribute such as r:id is found as "id".
    for (const QXmlStreamAttribute &a : xml.attributes()) {
        if (a.name() == localName)
            return a.value().toString();
    }
    return {};
}

// Relationship id → target part, and the target of the first relationship whose type ends so.
struct Relationships
{
    QHash<QString, QString> targets;
    QHash<QString, QString> byTypeSuffix;
};

Relationships readRelationships(const QByteArray &data, const QString &baseFolder)
{
    Relationships rels;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const QString target = resolveTarget(baseFolder, attribute(xml, QLatin1String("Target")));
            rels.targets.insert(attribute(xml, QLatin1String("Id")), target);
            const QString type = attribute(xml, QLatin1String("Type"));
            // Example: a type ending in "relationships/styles" gives the suffix "styles".
            const QString suffix = type.mid(type.lastIndexOf(u'/') + 1);
            // Only the first relationship of each type is kept.
            if (!rels.byTypeSuffix.contains(suffix))
                rels.byTypeSuffix.insert(suffix, target);
        }
    }
    // An empty part, which is what an absent optional part arrives as, is let through even if the
    // reader reports an error on it.
    if (xml.hasError() && !data.isEmpty())
        fail(QStringLiteral("关系表损坏"));
    return rels;
}

QString relsPathOf(const QString &part)
{
    // Example: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(part.lastIndexOf(u'/') + 1) + QStringLiteral(".rels");
}

// Visible text of a string item: its <t> runs, without phonetic guides (<rPh>).
QString readStringItem(QXmlStreamReader &xml, const QString &endElement, const SheetLimits &limits)
{
    QString text;
    // Counts open <rPh> elements, so a <t> nested in a phonetic guide stays out of the visible
    // text.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0) {
                // The text is cut after each run, so it never exceeds maxCellChars by more than
                // one run before truncation.
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (text.size() > limits.maxCellChars)
                    text.truncate(limits.maxCellChars);
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == endElement)
                break;
        }
    }
    return text;
}

QStringList readSharedStrings(const QByteArray &data, const SheetLimits &limits)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        // List position is the index t="s" cells use: the third <si> is string 2.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(readStringItem(xml, QStringLiteral("si"), limits));
    }
    if (xml.hasError())
        fail(QStringLiteral("共享字符串表损坏"));
    return strings;
}

// For each cell style (index of <xf> in <cellXfs>): does it show a date?
QList<bool> readDateStyles(const QByteArray &data)
{
    QHash<int, QString> customFormats;
    QList<bool> dateStyles;
    QXmlStreamReader xml(data);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // numFmt codes are recorded wherever they appear, but an xf looks them up when it is
            // read, so codes defined after <cellXfs> do not count.
            if (xml.name() == QLatin1String("numFmt")) {
                customFormats.insert(attribute(xml, QLatin1String("numFmtId")).toInt(),
                                     attribute(xml, QLatin1String("formatCode")));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                // A missing numFmtId reads as 0, and a custom code overrides the built-in table
                // for the same id.
                const int id = attribute(xml, QLatin1String("numFmtId")).toInt();
                const auto custom = customFormats.constFind(id);
                dateStyles.append(custom != customFormats.cend() ? NumberFormats::isDateFormatCode(*custom)
                                                                 : NumberFormats::isBuiltInDateFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    if (xml.hasError())
        fail(QStringLiteral("样式表损坏"));
    return dateStyles;
}

// "BC12" → column 54 (0-based) and row 11 (0-based); false when the reference is malformed.
bool parseReference(QStringView ref, qint64 *row, qint64 *column)
{
    qint64 c = 0;
    qsizetype i = 0;
    // Letters count as digits 1..26 with no zero, so B then C gives 2×26+3 = 55. Only ASCII
    // letters are taken, in either case.
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // The cap at 2^20 stops a long run of letters from overflowing c.
        if (c > 1 << 20)
            return false;
        ++i;
    }
    // Letters are required, and so are characters after them: "12" or "AB" alone is refused.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    // A row of 0 or below, as in A0, or trailing non-digits, as in A1x, fail here.
    if (!ok || r < 1)
        return false;
    *row = r - 1;
    *column = c - 1;
    return true;
}

// Filled from the workbook, shared strings and styles before the sheet part is read; every
// readCell call reads it.
struct SheetContext
{
    QStringList sharedStrings;
    QList<bool> dateStyles;
    bool date1904 = false;
};

SheetCell readCell(QXmlStreamReader &xml, const SheetContext &context, const SheetLimits &limits)
{
    // Attributes must be taken before readNext moves the reader past the <c> start tag.
    const QString type = attribute(xml, QLatin1String("t"));
    const QString styleText = attribute(xml, QLatin1String("s"));
    QString value;
    SheetCell inlineText;
    bool hasInline = false;
    bool hasValue = false;
    bool hasFormula = false;
    // Consumes the children up to </c>, so the caller resumes after this cell.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText(QXmlStreamReader::SkipChildElements);
                hasValue = true;
            } else if (xml.name() == QLatin1String("f")) {
                hasFormula = true;
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = SheetCell::text(readStringItem(xml, QStringLiteral("is"), limits));
                hasInline = true;
            } else {
                xml.skipCurrentElement(); // formulas and extensions
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            break;
        }
    }
    // A formula saved without its result (some programs write files so) has no value to read.
    if (hasFormula && !hasValue && type != QLatin1String("inlineStr"))
        return SheetCell::unreadable(QStringLiteral("公式结果缺失"));
    // Example: t="inlineStr" with <is><t>ab</t></is> gives "ab"; with only a <v>, its text.
    if (type == QLatin1String("inlineStr"))
        return hasInline ? inlineText : SheetCell::text(value);
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        // Without a sharedStrings part the table is empty, so any t="s" cell fails here.
        if (!ok || index < 0 || index >= context.sharedStrings.size())
            fail(QStringLiteral("共享字符串编号无效"));
        return SheetCell::text(context.sharedStrings.at(index));
    }
    if (type == QLatin1String("str"))
        return SheetCell::text(value.left(limits.maxCellChars));
    // Only a 1 is TRUE; any other value is FALSE.
    if (type == QLatin1String("b"))
        return SheetCell::text(value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    if (type == QLatin1String("e")) // #DIV/0!, #N/A, …: no value, and never to be read as empty
        return SheetCell::unreadable(value.trimmed().isEmpty() ? QStringLiteral("#错误值") : value.trimmed().left(32));
    if (type == QLatin1String("d")) {
        // A value whose time is midnight becomes a date alone. A plain date is tried next, and
        // anything else stays text.
        const QDateTime when = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        if (when.isValid())
            return when.time() == QTime(0, 0) ? SheetCell::date(when.date()) : SheetCell::dateTime(when);
        const QDate date = QDate::fromString(value.trimmed(), Qt::ISODate);
        return date.isValid() ? SheetCell::date(date) : SheetCell::text(value);
    }
    if (value.trimmed().isEmpty())
        return hasFormula ? SheetCell::unreadable(QStringLiteral("公式结果缺失")) : SheetCell();
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok)
        return SheetCell::text(value.left(limits.maxCellChars));
    // With no s attribute, or an index outside the date table, the number stays as is. Example:
    // s="3" where the fourth cellXfs xf shows a date goes to serialToDate.
    const int style = styleText.isEmpty() ? -1 : styleText.toInt();
    if (style >= 0 && style < context.dateStyles.size() && context.dateStyles.at(style))
        return NumberFormats::serialToDate(number, context.date1904);
    return SheetCell::number(number);
}

SheetTable readSheet(const QByteArray &data, const QString &sheetName, const SheetContext &context,
                     const SheetLimits &limits, bool keepOrigin)
{
    SheetTableBuilder builder(limits);
    QXmlStreamReader xml(data);
    // The last row and column seen, so rows and cells without an r attribute follow on from them.
    qint64 row = -1;
    qint64 column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const qint64 r = attribute(xml, QLatin1String("r")).toLongLong(&ok);
            // Example: a row with r="5", then one with no r, gives rows 4 and 5 counted from zero.
            row = ok && r >= 1 ? r - 1 : row + 1;
            // Reset to -1 so a first cell with no reference lands in column 0.
            column = -1;
        } else if (xml.name() == QLatin1String("c")) {
            qint64 r = row;
            qint64 c = column + 1;
            const QString ref = attribute(xml, QLatin1String("r"));
            if (!ref.isEmpty() && !parseReference(ref, &r, &c))
                fail(QStringLiteral("单元格位置无效"));
            // A cell that comes before any <row> and has no reference of its own would be at row
            // -1; it goes to row 0.
            if (r < 0)
                r = 0;
            // Remembered so a following cell without a reference takes the next column.
            row = r;
            column = c;
            // readCell consumes the cell through </c>, so this loop never sees the cell's
            // children.
            builder.set(r, c, readCell(xml, context, limits));
        }
    }
    if (xml.hasError())
        fail(QStringLiteral("工作表内容损坏"));
    return builder.finish(sheetName, keepOrigin);
}

} // namespace

SheetTable XlsxReader::read(QIODevice *device, const QString &wantedSheet, const SheetLimits &limits, bool keepOrigin)
{
    QuaZip zip(device);
    if (!zip.open(QuaZip::mdUnzip))
        fail(QStringLiteral("不是有效的 xlsx 文件"));

    // The package relationships are optional; without them, or without an officeDocument entry,
    // xl/workbook.xml is used.
    const Relationships packageRels = readRelationships(readPart(zip, QStringLiteral("_rels/.rels"), limits, false), {});
    QString workbookPart = packageRels.byTypeSuffix.value(QStringLiteral("officeDocument"));
    if (workbookPart.isEmpty())
        workbookPart = QStringLiteral("xl/workbook.xml");

    QList<SheetEntry> sheets;
    SheetContext context;
    {
        QXmlStreamReader xml(readPart(zip, workbookPart, limits, true));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("workbookPr")) {
                const QString d = attribute(xml, QLatin1String("date1904")).toLower();
                context.date1904 = d == QLatin1String("1") || d == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet")) {
                // Sheets keep workbook order, so an empty wantedSheet picks the first one listed;
                // the r:id attribute is matched by its local name "id".
                sheets.append({attribute(xml, QLatin1String("name")), attribute(xml, QLatin1String("id"))});
            }
        }
        if (xml.hasError())
            fail(QStringLiteral("工作簿内容损坏"));
    }
    if (sheets.isEmpty())
        fail(QStringLiteral("文件中没有工作表"));

    const SheetEntry *chosen = nullptr;
    for (const SheetEntry &entry : sheets) {
        if (wantedSheet.isEmpty() || entry.name.compare(wantedSheet, Qt::CaseInsensitive) == 0) {
            chosen = &entry;
            break;
        }
    }
    if (!chosen)
        throw SheetError(SheetError::Kind::SheetMissing, QStringLiteral("找不到工作表“%1”").arg(wantedSheet));

    // Targets in the workbook's relationships are resolved against the workbook's folder.
    const Relationships workbookRels =
        readRelationships(readPart(zip, relsPathOf(workbookPart), limits, true), folderOf(workbookPart));
    const QString sheetPart = workbookRels.targets.value(chosen->relationId);
    if (sheetPart.isEmpty())
        fail(QStringLiteral("工作表位置缺失"));

    // Strings and styles are optional: without them, t="s" cells fail and no number is shown as a
    // date.
    const QString stringsPart = workbookRels.byTypeSuffix.value(QStringLiteral("sharedStrings"));
    if (!stringsPart.isEmpty())
        context.sharedStrings = readSharedStrings(readPart(zip, stringsPart, limits, false), limits);
    const QString stylesPart = workbookRels.byTypeSuffix.value(QStringLiteral("styles"));
    if (!stylesPart.isEmpty())
        context.dateStyles = readDateStyles(readPart(zip, stylesPart, limits, false));

    // The table takes the name the workbook gives the sheet, not wantedSheet.
    return readSheet(readPart(zip, sheetPart, limits, true), chosen->name, context, limits, keepOrigin);
}
