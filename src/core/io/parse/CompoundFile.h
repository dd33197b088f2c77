#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The streams of an OLE compound file (the container of .xls workbooks), read from bytes held in
// memory. Parses untrusted bytes: every offset, sector number and chain is checked against the file,
// and a broken structure ends in SheetError (Unreadable), never in a read outside the data.
class CompoundFile
{
public:
    // Throws SheetError when the header, the sector tables or the directory are broken.
    explicit CompoundFile(const QByteArray &file);

    // The whole stream of this name (any case) anywhere in the directory; nullopt when there is none.
    // Throws SheetError when its sectors are broken or run short of its size.
    std::optional<QByteArray> stream(const QString &name) const;

private:
    struct Entry
    {
        QString name;
        quint8 type = 0;
        quint32 start = 0;
        quint64 size = 0;
    };

    QByteArray sector(quint32 index) const;
    QList<quint32> sectorTable(const QList<quint32> &sectors) const;
    // Up to `wanted` sectors of the chain from start through table; limit is the most a sound chain has.
    QList<quint32> chain(quint32 start, const QList<quint32> &table, qint64 wanted, qint64 limit) const;
    QByteArray readChain(quint32 start, quint64 size) const;

    QByteArray m_file;
    quint32 m_sectorSize = 512;
    quint32 m_miniSectorSize = 64;
    quint32 m_miniCutoff = 4096;
    quint32 m_firstMiniFatSector = 0;
    qint64 m_sectorCount = 0; // sectors the file holds after its header
    QList<quint32> m_fat;
    QList<Entry> m_entries;
};
