/*
 * Tests the sheet parsers in-process: CSV quoting, telling date number formats from others, the
 * cells read from formula results in .xls files, the errors raised for damaged .xls files, and
 * .xlsx formulas saved without a result. The .xls cases build their input byte by byte. record
 * wraps a BIFF record body, formula and the result helpers make FORMULA records, workbook wraps
 * the sheet records in a globals part plus one worksheet named 表, and compoundFile puts that
 * stream into an OLE compound file. xlsxPackage zips a minimal workbook around the given
 * sheetData, and describe turns the cells read into strings so each row expects a plain list.
 */
#include "core/io/SheetError.h"
#include "core/io/parse/CsvReader.h"
#include "core/io/parse/NumberFormats.h"
#include "core/io/parse/XlsCellResults.h"
#include "core/io/parse/XlsxReader.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cstring>

namespace {

// Every BIFF and compound-file field is little-endian, whatever the host's byte order.
QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A BIFF record is its 16-bit type, its 16-bit body length, then the body.
QByteArray record(quint16 type, const QByteArray &body)
{
    return le16(type) + le16(quint16(body.size())) + body;
}

// The six bytes that open every cell record: row, column and style index; describe shows the row
// and column as stored, e.g. 0/0.
QByteArray cellHead(quint16 row, quint16 column, quint16 style = 0)
{
    return le16(row) + le16(column) + le16(style);
}

// A FORMULA record with this 8-byte result; the formula itself (one token: the number 1) is not read.
QByteArray formula(quint16 row, quint16 column, const QByteArray &result)
{
    // After the cell head come the 8-byte result, a 2-byte options field, 4 more zero bytes, then
    // the token length 3 and the three token bytes.
    return record(0x0006, cellHead(row, column) + result + le16(0) + le32(0) + le16(3) + QByteArray("\x1E\x01\x00", 3));
}

QByteArray numberResult(double value)
{
    // memcpy takes the double's bits without a cast, and they are written little-endian so the 8
    // bytes are the same on any host.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray b(8, '\0');
    qToLittleEndian(bits, b.data());
    return b;
}

// A result kind (0 text, 1 boolean, 2 error, 3 empty text) with its value byte.
QByteArray specialResult(quint8 kind, quint8 value = 0)
{
    // Byte 0 holds the kind and byte 2 its value; bytes 6 and 7 set to 0xFF mark the eight bytes
    // as not being a double.
    QByteArray b(8, '\0');
    b[0] = char(kind);
    b[2] = char(value);
    b[6] = b[7] = char(0xFF);
    return b;
}

QByteArray compressedChars(const QByteArray &latin1)
{
    // A leading flag byte of 0, then one byte per character.
    return QByteArray(1, '\0') + latin1;
}

QByteArray wideChars(const QString &text)
{
    // A leading flag byte of 1, then each UTF-16 code unit as two little-endian bytes.
    QByteArray b(1, '\1');
    for (QChar c : text)
        b += le16(c.unicode());
    return b;
}

QByteArray stringRecord(quint16 count, const QByteArray &flagsAndChars)
{
    // count is in characters, not bytes, so the reader keeps reading continuation records until it
    // has that many.
    return record(0x0207, le16(count) + flagsAndChars);
}

QByteArray bof(quint16 kind)
{
    // kind says what the substream is: workbook uses one kind for the globals and another for the
    // sheet, and the chart row a third.
    return record(0x0809, le16(0x0600) + le16(kind) + QByteArray(12, '\0'));
}

QByteArray eof()
{
    return record(0x000A, {});
}

// A BIFF8 workbook stream: globals naming one worksheet 表, then that sheet with these records.
QByteArray workbook(const QByteArray &sheetRecords, const QByteArray &globalRecords = {}, qint64 sheetAt = -1)
{
    const QByteArray name = QStringLiteral("表").toUtf8();
    // Sheet entry body: the 32-bit position of the sheet's BOF in the stream, two zero bytes, a
    // name length of one character, flag 1 for UTF-16, and the name's single code unit.
    auto sheetEntry = [](quint32 position) {
        return record(0x0085, le32(position) + QByteArray(2, '\0') + QByteArray(1, '\1') + QByteArray(1, '\1') + le16(0x8868));
    };
    // Built once with position 0 only to measure the globals: the entry's size does not depend on
    // its position, so the sheet's BOF starts right after them. Example: 20 (BOF) + 14 (entry) + 4
    // (EOF) = 38 bytes with no global records.
    const QByteArray globalsWithout = bof(0x0005) + globalRecords + sheetEntry(0) + eof();
    // sheetAt overrides the measured offset, so the broken-file rows can point the entry past the
    // stream or into a record.
    const quint32 position = sheetAt >= 0 ? quint32(sheetAt) : quint32(globalsWithout.size());
    return bof(0x0005) + globalRecords + sheetEntry(position) + eof() + bof(0x0010) + sheetRecords + eof();
}

// A compound file (512-byte sectors) holding the stream as "Workbook": in sectors of its own when it
// is 4096 bytes or more, else in 64-byte pieces of the small-stream area.
QByteArray compoundFile(const QByteArray &stream)
{
    constexpr quint32 End = 0xFFFFFFFE;
    constexpr quint32 Free = 0xFFFFFFFF;
    const bool small = stream.size() < 4096;
    QByteArray content = stream;
    // Padded to whole 64-byte pieces, then to whole 512-byte sectors. Example: the 91-byte stream
    // of the small number row becomes 128, then 512 bytes, one content sector.
    if (small)
        content.resize((stream.size() + 63) / 64 * 64, '\0');
    content.resize((content.size() + 511) / 512 * 512, '\0');
    const quint32 contentSectors = quint32(content.size() / 512);

    QByteArray header;
    // A fixed signature and a zeroed class id, then the fixed header fields for 512-byte sectors,
    // 64-byte pieces and the 4096-byte cutoff.
    header += QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0');
    header += le16(0x3E) + le16(3) + le16(0xFFFE) + le16(9) + le16(6) + QByteArray(6, '\0');
    // One allocation sector and the directory at sector 1; the small-stream table starts at sector
    // 2 and is counted only when the stream is small.
    header += le32(0) + le32(1) + le32(1) + le32(0) + le32(4096);
    header += le32(small ? 2 : End) + le32(small ? 1 : 0) + le32(End) + le32(0);
    // The header's sector list names sector 0 as the only allocation sector; its other 108 entries
    // are free, which fills the header to 512 bytes.
    header += le32(0);
    for (int i = 1; i < 109; ++i)
        header += le32(Free);

    // Sector 0: the allocation table; 1: the directory; 2: the small-stream table; 3..: the content.
    QList<quint32> fat(128, Free);
    // 0xFFFFFFFD marks sector 0 as the allocation sector itself; the directory and the
    // small-stream table are single-sector chains.
    fat[0] = 0xFFFFFFFD;
    fat[1] = End;
    fat[2] = small ? End : Free;
    // The content is one chain from sector 3, each entry pointing at the next and the last ending
    // it. Example: 9 content sectors give 3→4 through 11→End.
    for (quint32 i = 0; i < contentSectors; ++i)
        fat[3 + i] = i + 1 < contentSectors ? 3 + i + 1 : End;
    QByteArray fatSector;
    for (quint32 v : fat)
        fatSector += le32(v);

    // A 128-byte directory entry: the UTF-16 name, its byte length with the terminator, the type,
    // two empty sibling links, the child link, the start and the stream size.
    auto entry = [](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e(128, '\0');
        for (int i = 0; i < name.size(); ++i)
            qToLittleEndian(name.at(i).unicode(), e.data() + 2 * i);
        qToLittleEndian(quint16((name.size() + 1) * 2), e.data() + 0x40);
        e[0x42] = char(type);
        qToLittleEndian(quint32(0xFFFFFFFF), e.data() + 0x44);
        qToLittleEndian(quint32(0xFFFFFFFF), e.data() + 0x48);
        qToLittleEndian(child, e.data() + 0x4C);
        qToLittleEndian(start, e.data() + 0x74);
        qToLittleEndian(size, e.data() + 0x78);
        return e;
    };
    // The root entry holds the small-stream area, starting at the content sectors when the stream
    // is small, and has Workbook as its child; Workbook starts at piece 0 or at sector 3. Two
    // empty 128-byte entries fill the directory to 512 bytes.
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, small ? 3 : End, small ? quint32(stream.size() + 63) / 64 * 64 : 0)
        + entry(QStringLiteral("Workbook"), 2, Free, small ? 0 : 3, quint32(stream.size())) + QByteArray(256, '\0');

    QByteArray miniFat;
    // The small-stream table chains the stream's 64-byte pieces in order; for a large stream the
    // sector is still written but is marked free.
    if (small) {
        const quint32 pieces = quint32(stream.size() + 63) / 64;
        for (quint32 i = 0; i < 128; ++i)
            miniFat += le32(i < pieces ? (i + 1 < pieces ? i + 1 : End) : Free);
    } else {
        miniFat = QByteArray(512, '\0');
    }
    // The header sits at 0, the allocation sector at 512, the directory at 1024, the small-stream
    // table at 1536 and the content from 2048; the broken-file rows patch these offsets.
    return header + fatSector + directory + miniFat + content;
}

QString cellKind(SheetCell::Type type)
{
    switch (type) {
    case SheetCell::Type::Empty:
        return QStringLiteral("empty");
    case SheetCell::Type::Text:
        return QStringLiteral("text");
    case SheetCell::Type::Number:
        return QStringLiteral("number");
    case SheetCell::Type::Date:
        return QStringLiteral("date");
    case SheetCell::Type::DateTime:
        return QStringLiteral("datetime");
    case SheetCell::Type::Unreadable:
        return QStringLiteral("unreadable");
    }
    // Reached only for a value outside the enum.
    return {};
}

// "row/column kind value" for each cell, e.g. "1/2 number 9.5".
QStringList describe(const QList<XlsCellResults::Cell> &cells)
{
    QStringList out;
    for (const XlsCellResults::Cell &cell : cells)
        out.append(QStringLiteral("%1/%2 %3 %4").arg(cell.row).arg(cell.column).arg(cellKind(cell.value.type()), cell.value.toText()));
    return out;
}

// A package with one worksheet 表 whose sheetData is this XML.
QByteArray xlsxPackage(const QByteArray &sheetData)
{
    // The package holds only these three parts, with no content types, styles or shared strings,
    // so cells carry their text inline or in their own elements.
    const QList<QPair<QString, QByteArray>> parts = {
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"表\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + sheetData
             + "</sheetData></worksheet>"},
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QuaZip writes through the QBuffer into bytes; any open failure returns an empty array.
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    for (const auto &[name, data] : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            return {};
        file.write(data);
        file.close();
    }
    // Closing the archive writes its central directory; bytes is complete only after this.
    zip.close();
    return bytes;
}

} // namespace

// The parsers' own rules, run in-process; files go through the helper in tst_sheetreading.
class TestSheetParsing : public QObject
{
    Q_OBJECT

private slots:
    void csvQuoting();
    void dateFormatCodes_data();
    void dateFormatCodes();
    void xlsStoredResults_data();
    void xlsStoredResults();
    void xlsBrokenFiles_data();
    void xlsBrokenFiles();
    void xlsxFormulaWithoutResult();
};

void TestSheetParsing::csvQuoting()
{
    // A header row a,b,c, then a quoted comma, a quoted line break and doubled quotes, then a row
    // with two empty fields; dataRowCount leaves out the header, giving 2.
    const SheetTable table = CsvReader::read(QByteArray("a,b,c\n\"x, y\",\"two\nlines\",\"say \"\"hi\"\"\"\n,,last"), {});
    QCOMPARE(table.dataRowCount(), 2);
    QCOMPARE(table.cell(0, 0).toText(), QStringLiteral("x, y"));
    QCOMPARE(table.cell(0, 1).toText(), QStringLiteral("two\nlines"));
    QCOMPARE(table.cell(0, 2).toText(), QStringLiteral("say \"hi\""));
    // An empty unquoted field reads as an empty cell.
    QVERIFY(table.cell(1, 0).isEmpty());
    QCOMPARE(table.cell(1, 2).toText(), QStringLiteral("last"));
}

void TestSheetParsing::dateFormatCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("isDate");
    // Date codes may carry locale prefixes and quoted literal text; in number codes, letters
    // inside quotes, in brackets or after a backslash, and the E of scientific notation, must not
    // count as date letters.
    QTest::newRow("iso") << QStringLiteral("yyyy-mm-dd") << true;
    QTest::newRow("chinese") << QStringLiteral("[$-804]yyyy\"年\"m\"月\"d\"日\"") << true;
    QTest::newRow("time") << QStringLiteral("h:mm:ss") << true;
    QTest::newRow("elapsed") << QStringLiteral("[h]:mm") << true;
    QTest::newRow("general") << QStringLiteral("General") << false;
    QTest::newRow("money red") << QStringLiteral("#,##0.00;[Red]-#,##0.00") << false;
    QTest::newRow("quoted letters") << QStringLiteral("0.00\" days\"") << false;
    QTest::newRow("scientific") << QStringLiteral("0.00E+00") << false;
    QTest::newRow("escaped") << QStringLiteral("0\\d") << false;
}

void TestSheetParsing::dateFormatCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, isDate);
    QCOMPARE(NumberFormats::isDateFormatCode(code), isDate);
}

void TestSheetParsing::xlsStoredResults_data()
{
    QTest::addColumn<QByteArray>("sheetRecords");
    QTest::addColumn<bool>("smallStream");
    QTest::addColumn<QStringList>("cells");
    // Each row gives the sheet's records and the cells expected, written as row/column kind value.
    const QByteArray number = formula(1, 2, numberResult(9.5));
    QTest::newRow("number") << number << false << QStringList{QStringLiteral("1/2 number 9.5")};
    QTest::newRow("number in a small stream") << number << true << QStringList{QStringLiteral("1/2 number 9.5")};
    // A shared-formula record between the FORMULA and its STRING record must not separate the text
    // from its cell.
    QTest::newRow("text after shared formula")
        << formula(1, 1, specialResult(0)) + record(0x04BC, QByteArray(10, '\0')) + stringRecord(3, wideChars(QStringLiteral("苹果汁")))
        << false << QStringList{QStringLiteral("1/1 text 苹果汁")};
    // The four characters are split over the STRING record and two continuation records, each with
    // its own width flag: a, b and c one byte each, 长 in UTF-16, giving abc长.
    QTest::newRow("text continued with other width")
        << formula(0, 0, specialResult(0)) + stringRecord(4, compressedChars("ab")) + record(0x003C, compressedChars("c"))
               + record(0x003C, wideChars(QStringLiteral("长")))
        << false << QStringList{QStringLiteral("0/0 text abc长")};
    // Kind 3 is an empty text result and reads as an empty cell.
    QTest::newRow("empty text") << formula(2, 3, specialResult(3)) << false << QStringList{QStringLiteral("2/3 empty ")};
    // A boolean formula result and a plain boolean cell record both read as text, TRUE and FALSE.
    QTest::newRow("booleans") << formula(1, 0, specialResult(1, 1)) + record(0x0205, cellHead(1, 1) + QByteArray("\x00\x00", 2))
                              << false << QStringList{QStringLiteral("1/0 text TRUE"), QStringLiteral("1/1 text FALSE")};
    // Error results read as unreadable cells named by their error text; the plain cell record uses
    // flag 1 for an error.
    QTest::newRow("errors") << formula(1, 0, specialResult(2, 0x07)) + record(0x0205, cellHead(1, 1) + QByteArray("\x2A\x01", 2))
                            << false << QStringList{QStringLiteral("1/0 unreadable #DIV/0!"), QStringLiteral("1/1 unreadable #N/A")};
    // A text result needs its STRING record right after it; a cell record there instead leaves the
    // formula cell unreadable while the number cell after it still reads.
    QTest::newRow("text result without its text") << formula(1, 0, specialResult(0)) + number << false
                                                  << QStringList{QStringLiteral("1/0 unreadable 公式结果缺失"), QStringLiteral("1/2 number 9.5")};
    // The STRING record claims 5 characters but holds 2, and no continuation follows.
    QTest::newRow("text shorter than its count") << formula(1, 0, specialResult(0)) + stringRecord(5, compressedChars("ab")) << false
                                                 << QStringList{QStringLiteral("1/0 unreadable 公式结果缺失")};
    QTest::newRow("text result at the end") << formula(1, 0, specialResult(0)) << false
                                            << QStringList{QStringLiteral("1/0 unreadable 公式结果缺失")};
    // A result whose eight bytes are not a number is not taken as a number cell.
    QTest::newRow("not a number") << formula(1, 0, QByteArray("\x00\x00\x00\x00\x00\x00\xF8\x7F", 8)) << false
                                  << QStringList{QStringLiteral("1/0 unreadable 公式结果缺失")};
    // Records inside an embedded chart substream, between its own BOF and EOF, are skipped, so its
    // formula at 5/5 yields no cell.
    QTest::newRow("chart inside the sheet") << bof(0x0020) + formula(5, 5, numberResult(1)) + eof() + number << false
                                            << QStringList{QStringLiteral("1/2 number 9.5")};
}

void TestSheetParsing::xlsStoredResults()
{
    QFETCH(QByteArray, sheetRecords);
    QFETCH(bool, smallStream);
    QFETCH(QStringList, cells);
    // 4096 trailing zero bytes move the stream into regular sectors; the check confirms that each
    // row lands in the storage it names.
    QByteArray stream = workbook(sheetRecords);
    if (!smallStream)
        stream.append(QByteArray(4096, '\0')); // whatever follows the last record is not read
    QVERIFY((stream.size() < 4096) == smallStream);
    QCOMPARE(describe(XlsCellResults::read(compoundFile(stream), QStringLiteral("表"), {})), cells);
}

void TestSheetParsing::xlsBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why");
    const QByteArray number = formula(1, 2, numberResult(9.5));
    // The good file uses regular sectors, 9 of them from sector 3, which the patched rows rely on;
    // the check shows it reads before it is broken.
    const QByteArray good = compoundFile(workbook(number) + QByteArray(4096, '\0'));
    QVERIFY(!XlsCellResults::read(good, QStringLiteral("表"), {}).isEmpty());

    QTest::newRow("not a compound file") << QByteArray(2048, 'x') << QStringLiteral("不是 OLE 复合文件");
    // 600 bytes keep the header but not the directory sector at 1024.
    QTest::newRow("cut after the header") << good.left(600) << QStringLiteral("扇区编号超出文件");
    QByteArray circle = good;
    // In the allocation sector at 512, entry 5 normally points to 6; pointing it at 3 makes the
    // content chain loop.
    qToLittleEndian(quint32(3), circle.data() + 512 + 4 * 5); // sector 5 leads back to 3
    QTest::newRow("sector chain in a circle") << circle << QStringLiteral("扇区链损坏");
    QByteArray outside = good;
    // Entry 4 points at sector 100000, far past the end of the file.
    qToLittleEndian(quint32(100000), outside.data() + 512 + 4 * 4);
    QTest::newRow("sector outside the file") << outside << QStringLiteral("扇区链损坏");
    QByteArray tooLong = good;
    // The Workbook entry sits 128 bytes into the directory at 1024; its size field at 0x78 is made
    // far larger than the file.
    qToLittleEndian(quint32(0x7FFFFFF0), tooLong.data() + 1024 + 128 + 0x78);
    QTest::newRow("stream longer than the file") << tooLong << QStringLiteral("流的大小超出文件");
    // A 30-byte record cut to 20 bytes: its length field promises more than the stream holds.
    QTest::newRow("record past the stream end") << compoundFile(workbook(record(0x0006, QByteArray(30, '\0')).left(20))) << QStringLiteral("记录超出文件");
    // A 10-byte FORMULA body is shorter than the cell head plus the 8-byte result it must hold.
    QTest::newRow("formula record too short") << compoundFile(workbook(record(0x0006, QByteArray(10, '\0'))) + QByteArray(4096, '\0')) << QStringLiteral("公式记录太短");
    // chopped(4) removes the sheet's 4-byte end record.
    QTest::newRow("sheet without its end") << compoundFile(workbook(number).chopped(4)) << QStringLiteral("记录不完整");
    // This row points the sheet entry 1 MiB in, past the stream; the next row points it 3 bytes
    // in, inside the globals' BOF record.
    QTest::newRow("sheet position outside") << compoundFile(workbook(number, {}, 1 << 20) + QByteArray(4096, '\0')) << QStringLiteral("工作表开头无效");
    QTest::newRow("sheet position inside a record") << compoundFile(workbook(number, {}, 3) + QByteArray(4096, '\0')) << QStringLiteral("工作表开头无效");
    // A 0x002F record among the globals must raise the password message.
    QTest::newRow("password") << compoundFile(workbook(number, record(0x002F, QByteArray(6, '\0'))) + QByteArray(4096, '\0')) << QStringLiteral("文件有密码保护");
    // A second sheet entry whose name claims 50 characters in a record holding one.
    const QByteArray badEntry = record(0x0085, le32(0) + QByteArray(2, '\0') + QByteArray("\x32\x01", 2) + le16(0x8868));
    QTest::newRow("name past its record") << compoundFile(workbook(number, badEntry) + QByteArray(4096, '\0')) << QStringLiteral("文字超出记录");
}

void TestSheetParsing::xlsBrokenFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    // Every row must throw a SheetError of kind Unreadable with exactly the expected user message;
    // returning normally fails the test.
    try {
        XlsCellResults::read(file, QStringLiteral("表"), {});
    } catch (const SheetError &e) {
        QCOMPARE(e.kind(), SheetError::Kind::Unreadable);
        QCOMPARE(e.userMessage(), why);
        return;
    }
    QFAIL("a broken file was read");
}

// Some programs save formulas without their results; an .xlsx error result has no value either.
void TestSheetParsing::xlsxFormulaWithoutResult()
{
    // Row 1 is the header 价 in column B; below it come formulas with no value, an error value, an
    // empty text value and the value 2, then a text and a boolean formula without values.
    QByteArray package = xlsxPackage("<row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is><t>价</t></is></c></row>"
                                     "<row r=\"2\"><c r=\"B2\"><f>1+1</f></c></row>"
                                     "<row r=\"3\"><c r=\"B3\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>"
                                     "<row r=\"4\"><c r=\"B4\" t=\"str\"><f>\"\"</f><v></v></c></row>"
                                     "<row r=\"5\"><c r=\"B5\"><f>1+1</f><v>2</v></c></row>"
                                     "<row r=\"6\"><c r=\"B6\" t=\"str\"><f>B1</f></c></row>"
                                     "<row r=\"7\"><c r=\"B7\" t=\"b\"><f>1&gt;0</f></c></row>");
    QBuffer buffer(&package);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const SheetTable table = XlsxReader::read(&buffer, QString(), {});
    // Six data rows below the header; the table's column 0 is B, the only column written.
    QCOMPARE(table.dataRowCount(), 6);
    QVERIFY(table.cell(0, 0).isUnreadable());
    // A missing value reads as unreadable whatever the cell's type attribute says.
    QVERIFY(table.cell(1, 0).isUnreadable());
    QVERIFY(table.cell(2, 0).isEmpty()); // the formula gives an empty text
    QCOMPARE(table.cell(3, 0).numberValue(), 2.0);
    // Each unreadable cell in column 0 is listed with its header text, its cell reference and the
    // reason: a missing result or the error value itself; B4 and B5 are not listed.
    QCOMPARE(table.unreadableCells({0}), (QStringList{QStringLiteral("价 B2（公式结果缺失）"), QStringLiteral("价 B3（#DIV/0!）"),
                                                      QStringLiteral("价 B6（公式结果缺失）"), QStringLiteral("价 B7（公式结果缺失）")}));
}

QTEST_GUILESS_MAIN(TestSheetParsing)
#include "tst_sheetparsing.moc"
