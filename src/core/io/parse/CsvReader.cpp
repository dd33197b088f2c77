/*
 * Turns CSV bytes into a sheet table. decode chooses the encoding, guessSeparator picks comma,
 * semicolon or tab from the first line, and read splits fields and lines, handling quoted fields,
 * before giving each field to SheetTableBuilder as text, which trims the range and enforces the
 * limits.
 */
#include "core/io/parse/CsvReader.h"

#include "core/io/SheetTableBuilder.h"

#include <QStringDecoder>

#include <iconv.h>

namespace {

QString fromGbk(const QByteArray &data)
{
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    // If the converter cannot be opened, the bytes are taken one character per byte instead.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(data);
    QByteArray out;
    // Room for twice the input plus some slack. An iconv call that returns without error has
    // converted everything left, which ends the loop.
    out.resize(data.size() * 2 + 16);
    char *in = const_cast<char *>(data.constData());
    size_t inLeft = size_t(data.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break; // cannot happen: every GB18030 byte becomes at most two UTF-8 bytes
        // An invalid byte becomes a replacement character and reading goes on.
        ++in;
        --inLeft;
        if (outLeft >= 3) {
            memcpy(outPtr, "\xEF\xBF\xBD", 3);
            outPtr += 3;
            outLeft -= 3;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

// Counts each candidate in the first line, outside quotes; the highest count wins. A tie goes to
// the earlier candidate, so a line with none of them gives a comma, and "a;b;c,d" gives a
// semicolon (2 against 1).
QChar guessSeparator(QStringView text)
{
    int counts[3] = {0, 0, 0};
    const QChar candidates[3] = {u',', u';', u'\t'};
    bool quoted = false;
    for (QChar ch : text) {
        if (ch == u'"')
            quoted = !quoted;
        else if (!quoted && (ch == u'\n' || ch == u'\r'))
            break;
        else if (!quoted)
            for (int i = 0; i < 3; ++i)
                counts[i] += ch == candidates[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}

} // namespace

QString CsvReader::decode(const QByteArray &data)
{
    // A UTF-16 byte-order prefix uses the UTF-16 decoder. Text without a prefix is tried as strict
    // UTF-8, and only if that fails is it read as GB18030.
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16.decode(data);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return fromGbk(data);
}

SheetTable CsvReader::read(const QByteArray &data, const SheetLimits &limits, bool keepOrigin)
{
    const QString text = decode(data);
    const QChar separator = guessSeparator(text);
    SheetTableBuilder builder(limits);
    qint64 row = 0;
    qint64 column = 0;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    // Every field goes to the builder as text; empty ones are dropped there, so they leave gaps
    // but add no cells.
    auto endField = [&] {
        builder.set(row, column, SheetCell::text(field));
        field.clear();
        fieldStarted = false;
        ++column;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == u'"') {
                // Inside quotes, a doubled quote is one literal quote and a single quote ends the
                // quoting; newlines and separators stay part of the field.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (field.size() < limits.maxCellChars) {
                field += ch;
            }
        } else if (ch == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (ch == separator) {
            endField();
        } else if (ch == u'\r' || ch == u'\n') {
            endField();
            // CR LF counts as one line end, so Windows line ends do not add empty rows.
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            ++row;
            column = 0;
        } else {
            fieldStarted = true;
            if (field.size() < limits.maxCellChars)
                field += ch;
        }
    }
    // The last field is written only if it has content, so a final newline adds no row.
    if (fieldStarted || !field.isEmpty())
        endField();
    return builder.finish({}, keepOrigin);
}
