#pragma once

#include "core/io/SheetError.h"
#include "core/io/SheetLimits.h"
#include "core/io/SheetTable.h"

#include <QByteArray>

class QIODevice;

// The framed stream the sheet-reader helper writes to its standard output:
// each frame is one type byte, a 4-byte big-endian length and a QDataStream payload.
namespace SheetFrames {

void writeTable(QIODevice *out, const SheetTable &table);
void writeError(QIODevice *out, SheetError::Kind kind, const QString &detail);

// Decodes the stream piece by piece as it arrives; checks every length and count against the limits.
class Decoder
{
public:
    enum class State { Reading, Done, Failed };

    explicit Decoder(const SheetLimits &limits) : m_limits(limits) {}

    State feed(const QByteArray &bytes);
    State state() const { return m_state; }
    int expectedRows() const { return m_expectedRows; }
    int rowsRead() const { return int(m_table.rows.size()); }
    SheetTable takeTable() { return std::move(m_table); }
    SheetError::Kind errorKind() const { return m_errorKind; }
    QString errorDetail() const { return m_errorDetail; }

private:
    bool handleFrame(char type, const QByteArray &payload);
    void failWith(SheetError::Kind kind, const QString &detail);

    SheetLimits m_limits;
    QByteArray m_buffer;
    qsizetype m_offset = 0;
    State m_state = State::Reading;
    bool m_haveHeader = false;
    int m_expectedRows = 0;
    SheetTable m_table;
    SheetError::Kind m_errorKind = SheetError::Kind::Unreadable;
    QString m_errorDetail;
};

} // namespace SheetFrames
