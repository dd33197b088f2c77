/*
 * Reads the workbook stream of an .xls compound file and picks out the cells freexl leaves empty.
 * readGlobals walks the global records once, collecting the BIFF version, code page, 1904 flag,
 * sheet positions and a date flag per XF style. read then jumps to the chosen sheet's BOF and
 * walks its records, turning FORMULA and BOOLERR records into cells. A FORMULA whose result is
 * text waits in awaitingText until its STRING record arrives. All reads go through Records and the
 * checked little-endian helpers, which throw on anything past a record's end.
 */
#include "core/io/parse/XlsCellResults.h"

#include "core/io/SheetError.h"
#include "core/io/parse/CompoundFile.h"
#include "core/io/parse/NumberFormats.h"

#include <QHash>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iconv.h>
#include <optional>

namespace {

// Record types (BIFF5 and BIFF8 share them).
constexpr quint16 FormulaRecord = 0x0006;
constexpr quint16 EofRecord = 0x000A;
constexpr quint16 DateModeRecord = 0x0022;
constexpr quint16 FilePassRecord = 0x002F;
constexpr quint16 ContinueRecord = 0x003C;
constexpr quint16 CodePageRecord = 0x0042;
constexpr quint16 BoundSheetRecord = 0x0085;
constexpr quint16 XfRecord = 0x00E0;
constexpr quint16 BoolErrRecord = 0x0205;
constexpr quint16 StringRecord = 0x0207;
constexpr quint16 ArrayRecord = 0x0221;
constexpr quint16 TableRecord = 0x0236;
constexpr quint16 FormatRecord = 0x041E;
constexpr quint16 SharedFormulaRecord = 0x04BC;
constexpr quint16 BofRecord = 0x0809;

// Values of the BOF version field; readGlobals refuses any other.
constexpr quint16 Biff8 = 0x0600;
constexpr quint16 Biff5 = 0x0500;

// Structural faults, and an unsupported code page, all throw Unreadable through here; only the
// cell-count limit throws TooLarge.
[[noreturn]] void broken(const QString &detail)
{
    throw SheetError(SheetError::Kind::Unreadable, detail);
}

struct Record
{
    quint16 type = 0;
    // Points into the stream, so a Record is usable only while that QByteArray lives.
    QByteArrayView data;
    qsizetype offset = 0; // of the record header in the stream
};

// Walks the records of a workbook stream; a record running past the end is a broken file.
class Records
{
public:
    // offset is where the walk starts: 0 for the globals, or a sheet's BOF position.
    Records(const QByteArray &stream, qsizetype offset) : m_stream(stream), m_offset(offset) {}

    bool atEnd() const { return m_offset + 4 > m_stream.size(); }
    Record next()
    {
        if (atEnd())
            broken(QStringLiteral("记录不完整"));
        Record record;
        record.offset = m_offset;
        record.type = qFromLittleEndian<quint16>(m_stream.constData() + m_offset);
        // Each record is a two-byte type and a two-byte length, then that many bytes. Example:
        // header 06 00 14 00 is a FORMULA record with 20 data bytes.
        const quint16 size = qFromLittleEndian<quint16>(m_stream.constData() + m_offset + 2);
        if (m_offset + 4 + size > m_stream.size())
            broken(QStringLiteral("记录超出文件"));
        record.data = QByteArrayView(m_stream.constData() + m_offset + 4, size);
        m_offset += 4 + size;
        return record;
    }
    // At the end this returns 0, which no record type here uses, so loops that look ahead for
    // CONTINUE stop without throwing.
    quint16 peekType() const
    {
        return atEnd() ? 0 : qFromLittleEndian<quint16>(m_stream.constData() + m_offset);
    }

private:
    // Held by reference: the stream must outlive this walker.
    const QByteArray &m_stream;
    qsizetype m_offset;
};

// Little-endian reads that refuse to look past the record.
quint8 byteAt(QByteArrayView data, qsizetype offset)
{
    if (offset < 0 || offset >= data.size())
        broken(QStringLiteral("记录太短"));
    return quint8(data.at(offset));
}

quint16 u16(QByteArrayView data, qsizetype offset)
{
    if (offset < 0 || offset + 2 > data.size())
        broken(QStringLiteral("记录太短"));
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

quint32 u32(QByteArrayView data, qsizetype offset)
{
    if (offset < 0 || offset + 4 > data.size())
        broken(QStringLiteral("记录太短"));
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

// Eight-bit texts of BIFF5 are in the workbook's code page.
QString fromCodePage(QByteArrayView bytes, quint16 codePage)
{
    if (bytes.isEmpty())
        return {};
    QByteArray name;
    // A few code page numbers map to iconv names; any other becomes "CP" plus the number, so 936
    // asks iconv for CP936.
    switch (codePage) {
    case 367:
        name = "ASCII";
        break;
    case 1200:
        name = "UTF-16LE";
        break;
    case 10000:
    case 32768:
        name = "MACINTOSH";
        break;
    case 32769:
        name = "CP1252";
        break;
    default:
        name = "CP" + QByteArray::number(codePage);
    }
    // Converts to UTF-16LE so the bytes can go straight to QString::fromUtf16. An encoding iconv
    // lacks throws.
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        broken(QStringLiteral("不支持的代码页 %1").arg(codePage));
    // Four output bytes per input byte plus 16 leaves room for two UTF-16 units per input byte.
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        // Success or a full output buffer ends the loop. An invalid or incomplete sequence instead
        // skips one input byte and converts on from the next.
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1) || errno == E2BIG)
            break;
        // A byte the code page lacks becomes a replacement character.
        ++in;
        --inLeft;
        if (outLeft >= 2) {
            std::memcpy(outPtr, "\xFD\xFF", 2);
            outPtr += 2;
            outLeft -= 2;
        }
    }
    iconv_close(cd);
    // Bytes written are the buffer size minus what iconv left free; halving gives UTF-16 units.
    const qsizetype written = out.size() - qsizetype(outLeft);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(out.constData()), written / 2);
}

// Characters of a BIFF8 text: one byte each (the low half of UTF-16) or two.
QString unicodeChars(QByteArrayView data, qsizetype offset, qsizetype count, bool wide)
{
    // Example: 4 wide characters need 8 bytes; if offset+8 passes the record's end, the text is
    // refused rather than read short.
    const qsizetype bytes = wide ? count * 2 : count;
    if (offset < 0 || count < 0 || offset + bytes > data.size())
        broken(QStringLiteral("文字超出记录"));
    // One-byte characters are the low byte of each UTF-16 unit, which is exactly Latin-1.
    if (!wide)
        return QString::fromLatin1(data.constData() + offset, count);
    QString text(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(data.constData() + offset + 2 * i));
    return text;
}

// Maps BIFF error codes to Excel's error texts. An unknown code still yields an error marker,
// never an empty cell.
QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#错误值");
    }
}

// Shared message for a formula whose stored result cannot be found or used.
QString missingResult()
{
    return QStringLiteral("公式结果缺失");
}

SheetCell booleanCell(bool value)
{
    // As the .xlsx reader gives them.
    return SheetCell::text(value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

struct Sheet
{
    QString name;
    // Stream offset of the sheet's BOF record, taken from its BOUNDSHEET record.
    quint32 position = 0;
};

struct Globals
{
    // The code page and 1904 defaults stand when no CODEPAGE or DATEMODE record appears; the
    // version is always overwritten from the BOF.
    quint16 version = Biff8;
    quint16 codePage = 1252;
    bool date1904 = false;
    QList<bool> dateStyles; // per XF record: does it show a date?
    QList<Sheet> sheets;
};

Globals readGlobals(const QByteArray &stream)
{
    Globals globals;
    Records records(stream, 0);
    const Record bof = records.next();
    if (bof.type != BofRecord)
        broken(QStringLiteral("工作簿开头无效"));
    globals.version = u16(bof.data, 0);
    if (globals.version != Biff8 && globals.version != Biff5)
        broken(QStringLiteral("不支持的 Excel 版本"));
    const bool biff8 = globals.version == Biff8;

    // Custom format id to whether its code shows a date. It is consulted only after the loop, so a
    // FORMAT record that follows the XF using it still counts.
    QHash<quint16, bool> customFormats;
    // Format id of each XF record in record order; a cell's style index is its position here.
    QList<quint16> styleFormats;
    for (;;) {
        const Record record = records.next();
        if (record.type == EofRecord)
            break;
        switch (record.type) {
        // The rest of the stream is encrypted, so reading stops.
        case FilePassRecord:
            broken(QStringLiteral("文件有密码保护"));
        case CodePageRecord:
            globals.codePage = u16(record.data, 0);
            break;
        case DateModeRecord:
            globals.date1904 = u16(record.data, 0) == 1;
            break;
        case FormatRecord: {
            const quint16 id = u16(record.data, 0);
            QString code;
            if (biff8) {
                const quint8 flags = byteAt(record.data, 4);
                // BIFF8 layout: id at 0, character count at 2, flags at 4 (bit 0 means two-byte
                // characters), characters from 5.
                code = unicodeChars(record.data, 5, u16(record.data, 2), flags & 0x01);
            } else {
                const quint8 length = byteAt(record.data, 2);
                // BIFF5 layout: a length byte at 2 and code-page bytes from 3. The length is
                // clipped to the record, so a length of 10 in an 8-byte record reads 5 bytes.
                code = fromCodePage(record.data.sliced(3, qMin<qsizetype>(length, record.data.size() - 3)), globals.codePage);
            }
            customFormats.insert(id, NumberFormats::isDateFormatCode(code));
            break;
        }
        case XfRecord:
            // Only the format id at offset 2 of each XF is needed.
            styleFormats.append(u16(record.data, 2));
            break;
        case BoundSheetRecord: {
            Sheet sheet;
            sheet.position = u32(record.data, 0);
            // Name length byte at 6. In BIFF8 a flags byte follows at 7 and characters start at 8;
            // in BIFF5 code-page bytes start at 7.
            const quint8 length = byteAt(record.data, 6);
            if (biff8)
                sheet.name = unicodeChars(record.data, 8, length, byteAt(record.data, 7) & 0x01);
            else if (7 + length <= record.data.size())
                sheet.name = fromCodePage(record.data.sliced(7, length), globals.codePage);
            else
                broken(QStringLiteral("工作表名超出记录"));
            globals.sheets.append(sheet);
            break;
        }
        default:
            break;
        }
    }
    // A custom code overrides the built-in table for the same id. Example: a custom id 14 with
    // code "0.00" is not a date, though built-in id 14 is.
    for (quint16 format : styleFormats) {
        const auto custom = customFormats.constFind(format);
        globals.dateStyles.append(custom != customFormats.cend() ? *custom : NumberFormats::isBuiltInDateFormat(format));
    }
    return globals;
}

// The text of a STRING record and the CONTINUE records after it; nullopt when it does not add up.
std::optional<QString> readStringResult(const Record &record, Records &records, const Globals &globals,
                                        const SheetLimits &limits)
{
    const quint16 count = u16(record.data, 0);
    QString text;
    if (globals.version == Biff5) {
        QByteArray bytes = record.data.sliced(2).toByteArray();
        // BIFF5: bytes are gathered across CONTINUE records until count of them are present; a
        // shortfall with no further CONTINUE gives nullopt.
        while (bytes.size() < count && records.peekType() == ContinueRecord)
            bytes.append(records.next().data.toByteArray());
        if (bytes.size() < count)
            return std::nullopt;
        return fromCodePage(QByteArrayView(bytes).first(count), globals.codePage).left(limits.maxCellChars);
    }
    // BIFF8: a flags byte, then characters; a CONTINUE record carries on with a flags byte of its own.
    quint8 flags = byteAt(record.data, 2);
    // Characters start after the flags byte and any run count or phonetic size. The data trailing
    // the characters is never read, because only count characters are taken.
    qsizetype offset = 3;
    if (flags & 0x08)
        offset += 2; // rich-text run count; the runs follow the characters
    if (flags & 0x04)
        offset += 4; // phonetic block size; the block follows the characters
    QByteArrayView piece = record.data;
    for (;;) {
        const bool wide = flags & 0x01;
        // Characters this piece holds after offset. Example: a 9-byte CONTINUE with flags 1 and
        // offset 1 holds 4 wide characters.
        const qsizetype available = qMax<qsizetype>(0, (piece.size() - offset) / (wide ? 2 : 1));
        const qsizetype take = qMin<qsizetype>(available, count - text.size());
        text += unicodeChars(piece, offset, take, wide);
        if (text.size() >= count)
            break;
        if (records.peekType() != ContinueRecord)
            return std::nullopt;
        piece = records.next().data;
        // Each CONTINUE has its own flags byte, so width can change mid-text: 3 one-byte
        // characters in the STRING record may be followed by 2 wide ones.
        flags = byteAt(piece, 0);
        offset = 1;
    }
    // The text is cut to maxCellChars only after all its pieces are consumed, so the record walk
    // stays in step.
    return text.left(limits.maxCellChars);
}

// The cell a FORMULA record's stored result gives; nullopt when the result is a text in the next STRING record.
std::optional<SheetCell> formulaResult(QByteArrayView data, const Globals &globals)
{
    // Twenty bytes cover row at 0, column at 2, style at 4, the eight-byte result at 6 and six
    // more bytes, so the fixed offsets below stay inside.
    if (data.size() < 20)
        broken(QStringLiteral("公式记录太短"));
    const QByteArrayView result = data.sliced(6, 8);
    // When the last two result bytes are both 0xFF, the result is not a double but a tagged value,
    // with its kind in byte 0 and its payload in byte 2. Example: 01 00 01 00 00 00 FF FF is TRUE.
    if (quint8(result.at(6)) == 0xFF && quint8(result.at(7)) == 0xFF) {
        switch (quint8(result.at(0))) {
        case 0:
            return std::nullopt;
        case 1:
            return booleanCell(result.at(2) != 0);
        case 2:
            return SheetCell::unreadable(errorText(quint8(result.at(2))));
        case 3:
            return SheetCell(); // the formula gives an empty text
        default:
            return SheetCell::unreadable(missingResult());
        }
    }
    const quint64 bits = qFromLittleEndian<quint64>(result.constData()); // an IEEE 754 double
    double number = 0;
    std::memcpy(&number, &bits, sizeof number);
    // A NaN or infinite value is taken as a missing result, not a number.
    if (!std::isfinite(number))
        return SheetCell::unreadable(missingResult());
    const quint16 style = u16(data, 4);
    // The style index picks the XF; an index outside the table, or a non-date style, leaves the
    // plain number.
    if (style < globals.dateStyles.size() && globals.dateStyles.at(style))
        return NumberFormats::serialToDate(number, globals.date1904);
    return SheetCell::number(number);
}

} // namespace

QList<XlsCellResults::Cell> XlsCellResults::read(const QByteArray &file, const QString &sheetName,
                                                 const SheetLimits &limits)
{
    const CompoundFile container(file);
    // The workbook stream is named Workbook, else Book; if neither exists there is no workbook.
    std::optional<QByteArray> stream = container.stream(QStringLiteral("Workbook"));
    if (!stream)
        stream = container.stream(QStringLiteral("Book"));
    if (!stream)
        broken(QStringLiteral("文件中没有工作簿"));
    const Globals globals = readGlobals(*stream);

    const Sheet *sheet = nullptr;
    for (const Sheet &candidate : globals.sheets) {
        // Names must match exactly; XlsReader passes the name freexl reported, so case is already
        // settled.
        if (sheetName.isEmpty() || candidate.name == sheetName) {
            sheet = &candidate;
            break;
        }
    }
    if (!sheet)
        broken(QStringLiteral("找不到工作表“%1”的记录").arg(sheetName));

    // The walk starts at the sheet's own BOF, from its BOUNDSHEET position; a position landing
    // elsewhere fails the next check.
    Records records(*stream, sheet->position);
    if (records.peekType() != BofRecord)
        broken(QStringLiteral("工作表开头无效"));
    // Consumes that BOF, so depth starts at 1.
    records.next();

    QList<Cell> cells;
    std::optional<Cell> awaitingText; // a formula whose text result is in the next STRING record
    int depth = 1;                    // charts embedded in the sheet open and close streams of their own
    // Ends at the EOF matching the sheet's BOF: each BOF raises depth and each EOF lowers it.
    while (depth > 0) {
        const Record record = records.next();
        // SharedFormula, Array and Table records may sit between a FORMULA and its STRING. Any
        // other record means the text is not coming, so the waiting cell is kept as a missing
        // result.
        if (awaitingText && record.type != StringRecord && record.type != SharedFormulaRecord
            && record.type != ArrayRecord && record.type != TableRecord) {
            awaitingText->value = SheetCell::unreadable(missingResult());
            cells.append(*awaitingText);
            awaitingText.reset();
        }
        switch (record.type) {
        case BofRecord:
            ++depth;
            break;
        case EofRecord:
            --depth;
            break;
        case FormulaRecord: {
            // Formulas inside an embedded stream (depth above 1) are not cells of this sheet.
            if (depth != 1)
                break;
            const std::optional<SheetCell> value = formulaResult(record.data, globals);
            // Row at offset 0 and column at 2; a cell still awaiting its text carries an empty
            // value until then.
            const Cell cell{u16(record.data, 0), u16(record.data, 2), value.value_or(SheetCell())};
            if (value)
                cells.append(cell);
            else
                awaitingText = cell;
            break;
        }
        case StringRecord:
            // A STRING with no formula waiting, or inside an embedded stream, is skipped.
            if (awaitingText && depth == 1) {
                const std::optional<QString> text = readStringResult(record, records, globals, limits);
                awaitingText->value = text ? SheetCell::text(*text) : SheetCell::unreadable(missingResult());
                cells.append(*awaitingText);
                awaitingText.reset();
            }
            break;
        case BoolErrRecord: {
            if (depth != 1)
                break;
            // BOOLERR keeps its value byte at 6 and a flag at 7 that tells an error code from a
            // boolean. Example: 0x07 with flag 1 gives #DIV/0!.
            const bool error = byteAt(record.data, 7) != 0;
            const quint8 value = byteAt(record.data, 6);
            cells.append({u16(record.data, 0), u16(record.data, 2),
                          error ? SheetCell::unreadable(errorText(value)) : booleanCell(value != 0)});
            break;
        }
        default:
            break;
        }
        // Checked after every record, so a stream with more result cells than the sheet limits
        // allow stops with TooLarge.
        if (qint64(cells.size()) > qint64(limits.maxRows) * limits.maxColumns)
            throw SheetError(SheetError::Kind::TooLarge, QStringLiteral("工作表太大"));
    }
    if (awaitingText) {
        awaitingText->value = SheetCell::unreadable(missingResult());
        cells.append(*awaitingText);
    }
    return cells;
}
