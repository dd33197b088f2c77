/*
 * Writes a sheet, or an error, as a stream of frames and reads such a stream back as it arrives.
 * writeTable sends a header frame with the name, row count and origin, then one frame per row,
 * then an empty end frame; writeError sends one error frame. Decoder::feed adds incoming bytes to
 * a buffer, takes off each complete frame and passes it to handleFrame, which checks it against
 * the limits and builds the table. The state stays Reading until an end frame arrives after the
 * header and every announced row, which gives Done, or until any check or an error frame gives
 * Failed; after that, feed ignores new bytes.
 */
#include "core/io/SheetFrames.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace {

constexpr char TableFrame = 'T';
constexpr char RowFrame = 'R';
constexpr char ErrorFrame = 'E';
constexpr char EndFrame = 'Z';
constexpr qsizetype HeaderSize = 5;

// The 5-byte header is the type byte and then the payload length as a big-endian 32-bit count, so
// the reader knows where a frame ends before its payload is complete.
void writeFrame(QIODevice *out, char type, const QByteArray &payload)
{
    char header[HeaderSize];
    header[0] = type;
    qToBigEndian<quint32>(quint32(payload.size()), header + 1);
    out->write(header, HeaderSize);
    out->write(payload);
}

// The cell count comes first, then a type byte for each cell; a number follows as a double, an
// empty cell carries nothing more, and any other type carries its text, which handleFrame reads
// back by the same type byte.
QByteArray encodeRow(const SheetRow &row)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << qint32(row.size());
    for (const SheetCell &cell : row) {
        stream << quint8(cell.type());
        if (cell.type() == SheetCell::Type::Number)
            stream << cell.numberValue();
        else if (cell.type() != SheetCell::Type::Empty)
            stream << cell.textValue();
    }
    return payload;
}

} // namespace

void SheetFrames::writeTable(QIODevice *out, const SheetTable &table)
{
    QByteArray header;
    {
        QDataStream stream(&header, QIODevice::WriteOnly);
        stream << table.sheetName << qint32(table.rows.size()) << qint32(table.originRow) << qint32(table.originColumn);
    }
    writeFrame(out, TableFrame, header);
    for (const SheetRow &row : table.rows)
        writeFrame(out, RowFrame, encodeRow(row));
    // The decoder reports Done only on this frame, and only once it holds exactly the row count
    // given in the header.
    writeFrame(out, EndFrame, {});
}

void SheetFrames::writeError(QIODevice *out, SheetError::Kind kind, const QString &detail)
{
    QByteArray payload;
    {
        QDataStream stream(&payload, QIODevice::WriteOnly);
        stream << quint8(kind) << detail;
    }
    writeFrame(out, ErrorFrame, payload);
}

SheetFrames::Decoder::State SheetFrames::Decoder::feed(const QByteArray &bytes)
{
    if (m_state != State::Reading)
        return m_state;
    m_buffer.append(bytes);
    // The largest payload a row can need: every column at its character limit, two bytes a
    // character, plus room in each cell for the type byte and length fields. With the default
    // limits this is 1024 * (32767 * 2 + 16) + 64 = 67,123,264 bytes.
    const qint64 maxFrame = qint64(m_limits.maxColumns) * (m_limits.maxCellChars * 2 + 16) + 64;
    while (m_state == State::Reading && m_buffer.size() - m_offset >= HeaderSize) {
        const char *p = m_buffer.constData() + m_offset;
        const quint32 length = qFromBigEndian<quint32>(p + 1);
        // The length is checked as soon as the header is in, so a huge announced length fails at
        // once instead of waiting while the bytes pile up in the buffer.
        if (length > maxFrame) {
            failWith(SheetError::Kind::Unreadable, QStringLiteral("读取结果格式错误"));
            break;
        }
        if (m_buffer.size() - m_offset < HeaderSize + qsizetype(length))
            break;
        const QByteArray payload = m_buffer.mid(m_offset + HeaderSize, length);
        const char type = p[0];
        m_offset += HeaderSize + length;
        // An error frame has already set Failed, so only frames that were simply refused get the
        // generic format failure; either way the state leaves Reading and the loop stops.
        if (!handleFrame(type, payload) && m_state == State::Reading)
            failWith(SheetError::Kind::Unreadable, QStringLiteral("读取结果格式错误"));
    }
    // Drop consumed bytes now and then so the buffer does not grow with the whole file.
    if (m_offset > (1 << 20)) {
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
    return m_state;
}

bool SheetFrames::Decoder::handleFrame(char type, const QByteArray &payload)
{
    QDataStream stream(payload);
    switch (type) {
    case TableFrame: {
        qint32 rows = 0;
        qint32 originRow = 0;
        qint32 originColumn = 0;
        stream >> m_table.sheetName >> rows >> originRow >> originColumn;
        // A second header, a truncated payload, or a count or origin outside the limits refuses
        // the stream; checking rows first keeps the reserve below within maxRows.
        if (m_haveHeader || stream.status() != QDataStream::Ok || rows < 0 || rows > m_limits.maxRows
            || originRow < 0 || originRow > m_limits.maxRows || originColumn < 0 || originColumn > m_limits.maxColumns)
            return false;
        m_table.originRow = originRow;
        m_table.originColumn = originColumn;
        m_haveHeader = true;
        m_expectedRows = rows;
        m_table.rows.reserve(rows);
        return true;
    }
    case RowFrame: {
        qint32 count = 0;
        stream >> count;
        // Rows before the header, or beyond the count it announced, are refused.
        if (!m_haveHeader || count < 0 || count > m_limits.maxColumns || m_table.rows.size() >= m_expectedRows)
            return false;
        SheetRow row;
        row.reserve(count);
        for (qint32 i = 0; i < count; ++i) {
            quint8 type = 0;
            stream >> type;
            switch (SheetCell::Type(type)) {
            case SheetCell::Type::Empty:
                row.append(SheetCell());
                break;
            case SheetCell::Type::Number: {
                double value = 0;
                stream >> value;
                row.append(SheetCell::number(value));
                break;
            }
            case SheetCell::Type::Text:
            case SheetCell::Type::Date:
            case SheetCell::Type::DateTime:
            case SheetCell::Type::Unreadable: {
                QString text;
                stream >> text;
                if (text.size() > m_limits.maxCellChars)
                    return false;
                if (SheetCell::Type(type) == SheetCell::Type::Text)
                    row.append(SheetCell::text(text));
                else if (SheetCell::Type(type) == SheetCell::Type::Date)
                    row.append(SheetCell::date(QDate::fromString(text, Qt::ISODate)));
                else if (SheetCell::Type(type) == SheetCell::Type::Unreadable)
                    row.append(SheetCell::unreadable(text));
                else
                    row.append(SheetCell::dateTime(QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
                break;
            }
            default:
                return false;
            }
        }
        // A row cut short sets the stream status on read, so it is refused here instead of being
        // appended with default values.
        if (stream.status() != QDataStream::Ok)
            return false;
        m_table.rows.append(row);
        return true;
    }
    case ErrorFrame: {
        quint8 kind = 0;
        QString detail;
        stream >> kind >> detail;
        // Kinds past the last known one become Unreadable. The frame counts as handled because
        // failWith has already set Failed.
        if (kind > quint8(SheetError::Kind::HelperMissing))
            kind = quint8(SheetError::Kind::Unreadable);
        failWith(SheetError::Kind(kind), detail);
        return true;
    }
    case EndFrame:
        if (!m_haveHeader || m_table.rows.size() != m_expectedRows)
            return false;
        m_state = State::Done;
        return true;
    default:
        return false;
    }
}

void SheetFrames::Decoder::failWith(SheetError::Kind kind, const QString &detail)
{
    m_state = State::Failed;
    m_errorKind = kind;
    m_errorDetail = detail;
    // The partial table is dropped, so takeTable after a failure returns an empty table.
    m_table = {};
}
