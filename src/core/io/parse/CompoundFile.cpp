/*
 * Reads an OLE compound file held in memory. The constructor checks the header, builds the sector
 * allocation table from the sector lists in the header and in chained list sectors, then reads the
 * directory into entries. stream finds an entry by name and collects its bytes, either along the
 * main table's sector chain or, for streams smaller than the cutoff, as 64-byte pieces of the root
 * entry's stream, chained by the mini table. Every read is bounds-checked, and any broken offset,
 * chain or size throws SheetError (Unreadable).
 */
#include "core/io/parse/CompoundFile.h"

#include "core/io/SheetError.h"

#include <QtEndian>

#include <limits>
#include <vector>

namespace {

constexpr quint32 MaxRegularSector = 0xFFFFFFFA;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr int HeaderDifatEntries = 109;
constexpr int DirectoryEntrySize = 128;
constexpr quint8 StreamEntry = 2;
constexpr quint8 RootEntry = 5;

[[noreturn]] void broken(const QString &detail)
{
    throw SheetError(SheetError::Kind::Unreadable, detail);
}

quint16 u16(const QByteArray &data, qsizetype offset)
{
    // Little-endian reads that throw instead of reading past the data.
    if (offset < 0 || offset + 2 > data.size())
        broken(QStringLiteral("文件结构损坏"));
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

quint32 u32(const QByteArray &data, qsizetype offset)
{
    if (offset < 0 || offset + 4 > data.size())
        broken(QStringLiteral("文件结构损坏"));
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

} // namespace

CompoundFile::CompoundFile(const QByteArray &file)
    : m_file(file)
{
    static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (file.size() < 512 || !file.startsWith(QByteArray::fromRawData(signature, 8)))
        broken(QStringLiteral("不是 OLE 复合文件"));
    const quint16 sectorShift = u16(file, 0x1E);
    const quint16 miniShift = u16(file, 0x20);
    // Only shifts 9 and 12 are taken, giving sectors of 512 or 4096 bytes, and mini sectors of 2^6
    // = 64 bytes.
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6)
        broken(QStringLiteral("扇区大小无效"));
    m_sectorSize = 1u << sectorShift;
    m_miniSectorSize = 1u << miniShift;
    m_miniCutoff = u32(file, 0x38);
    if (m_miniCutoff != 4096)
        broken(QStringLiteral("小流界限无效"));
    // A last sector cut short still counts; reading it yields only the bytes that are there.
    m_sectorCount = (qint64(file.size()) - m_sectorSize + m_sectorSize - 1) / m_sectorSize;
    if (m_sectorCount <= 0)
        broken(QStringLiteral("文件太短"));

    // The sector allocation table: its sectors are listed in the header and then in a chain of
    // further list sectors, each ending with the number of the next.
    const quint32 fatSectors = u32(file, 0x2C);
    if (fatSectors == 0 || qint64(fatSectors) > m_sectorCount)
        broken(QStringLiteral("分配表大小无效"));
    QList<quint32> fatList;
    // The header itself lists at most 109 table sectors; any more come from the chain of list
    // sectors below.
    for (int i = 0; i < HeaderDifatEntries && quint32(fatList.size()) < fatSectors; ++i)
        fatList.append(u32(file, 0x4C + 4 * i));
    quint32 difat = u32(file, 0x44);
    // The last four bytes of each list sector point to the next one, so a 512-byte sector lists
    // 127 table sectors.
    const int perDifat = int(m_sectorSize / 4) - 1;
    qint64 guard = 0;
    while (quint32(fatList.size()) < fatSectors) {
        // Looping more times than the file has sectors means the list chain runs in a circle.
        if (difat > MaxRegularSector || ++guard > m_sectorCount)
            broken(QStringLiteral("分配表列表损坏"));
        const QByteArray list = sector(difat);
        if (list.size() < qsizetype(m_sectorSize))
            broken(QStringLiteral("分配表列表损坏"));
        for (int i = 0; i < perDifat && quint32(fatList.size()) < fatSectors; ++i)
            fatList.append(u32(list, 4 * i));
        difat = u32(list, 4 * perDifat);
    }
    m_fat = sectorTable(fatList);

    // The directory has no stated size, so it is read to the end of its chain.
    const QByteArray directory = readChain(u32(file, 0x30), quint64(-1));
    m_firstMiniFatSector = u32(file, 0x3C);
    for (qsizetype offset = 0; offset + DirectoryEntrySize <= directory.size(); offset += DirectoryEntrySize) {
        Entry entry;
        entry.type = quint8(directory.at(offset + 0x42));
        const quint16 nameBytes = u16(directory, offset + 0x40);
        if (entry.type == 0 || nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0)
            continue; // unused or unnamed slot
        // The name length is in bytes and includes a terminating character, so 12 bytes give a
        // 5-character name.
        entry.name = QString::fromUtf16(reinterpret_cast<const char16_t *>(directory.constData() + offset),
                                        nameBytes / 2 - 1);
        entry.start = u32(directory, offset + 0x74);
        entry.size = u32(directory, offset + 0x78);
        // Version 4 files (4096-byte sectors) keep 64-bit sizes; version 3 leaves the high half undefined.
        if (m_sectorSize == 4096)
            entry.size |= quint64(u32(directory, offset + 0x7C)) << 32;
        m_entries.append(entry);
    }
    // The first entry must be the root; stream relies on it to find the mini stream.
    if (m_entries.isEmpty() || m_entries.first().type != RootEntry)
        broken(QStringLiteral("目录损坏"));
}

QByteArray CompoundFile::sector(quint32 index) const
{
    if (qint64(index) >= m_sectorCount)
        broken(QStringLiteral("扇区编号超出文件"));
    // Sector 0 starts right after the header, so sector n lies at (n + 1) * sectorSize; mid
    // returns fewer bytes for a last sector cut short.
    const qint64 offset = (qint64(index) + 1) * m_sectorSize;
    return m_file.mid(offset, m_sectorSize);
}

QList<quint32> CompoundFile::sectorTable(const QList<quint32> &sectors) const
{
    QList<quint32> table;
    table.reserve(sectors.size() * (m_sectorSize / 4));
    for (quint32 s : sectors) {
        const QByteArray data = sector(s);
        for (qsizetype offset = 0; offset + 4 <= data.size(); offset += 4)
            table.append(qFromLittleEndian<quint32>(data.constData() + offset));
    }
    return table;
}

QList<quint32> CompoundFile::chain(quint32 start, const QList<quint32> &table, qint64 wanted, qint64 limit) const
{
    QList<quint32> sectors;
    // One flag per table slot, so a chain that comes back to a sector it already visited is
    // caught.
    std::vector<bool> visited(size_t(table.size()), false);
    for (quint32 s = start; s != EndOfChain && sectors.size() < wanted;) {
        // A sector met twice means the chain runs in a circle.
        if (s > MaxRegularSector || s >= quint32(table.size()) || visited[s] || sectors.size() >= limit)
            broken(QStringLiteral("扇区链损坏"));
        visited[s] = true;
        sectors.append(s);
        s = table.at(s);
    }
    return sectors;
}

QByteArray CompoundFile::readChain(quint32 start, quint64 size) const
{
    const bool untilEnd = size == quint64(-1);
    if (!untilEnd && size > quint64(m_file.size()))
        broken(QStringLiteral("流的大小超出文件"));
    // With a known size, only the sectors needed are followed: 5000 bytes in 512-byte sectors need
    // 10 sectors, and the result is cut back to 5000 bytes.
    const qint64 wanted = untilEnd ? std::numeric_limits<qint64>::max() : qint64((size + m_sectorSize - 1) / m_sectorSize);
    QByteArray data;
    if (wanted == 0)
        return data;
    const QList<quint32> sectors = chain(start, m_fat, wanted, m_sectorCount);
    data.reserve(sectors.size() * m_sectorSize);
    for (quint32 s : sectors)
        data.append(sector(s));
    if (!untilEnd) {
        if (quint64(data.size()) < size)
            broken(QStringLiteral("流比声明的短"));
        data.truncate(qsizetype(size));
    }
    return data;
}

std::optional<QByteArray> CompoundFile::stream(const QString &name) const
{
    const Entry *found = nullptr;
    for (const Entry &entry : m_entries) {
        if (entry.type == StreamEntry && entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            found = &entry;
            break;
        }
    }
    if (!found)
        return std::nullopt;
    if (found->size == 0)
        return QByteArray();
    // Streams of at least the cutoff (4096 bytes) use regular sectors; smaller ones live in the
    // mini stream.
    if (found->size >= m_miniCutoff)
        return readChain(found->start, found->size);

    // Small streams live in 64-byte pieces inside the root entry's stream, chained by the mini table.
    const Entry &root = m_entries.first();
    if (root.size > quint64(m_file.size()))
        broken(QStringLiteral("小流区超出文件"));
    const QByteArray miniStream = readChain(root.start, root.size);
    const QList<quint32> miniFat =
        sectorTable(chain(m_firstMiniFatSector, m_fat, std::numeric_limits<qint64>::max(), m_sectorCount));
    const qint64 wanted = qint64((found->size + m_miniSectorSize - 1) / m_miniSectorSize);
    QByteArray data;
    // A sound chain cannot have more mini sectors than the mini stream holds, which bounds the
    // chain. A 100-byte stream needs 2 pieces, and piece s starts at s * 64.
    for (quint32 s : chain(found->start, miniFat, wanted, miniStream.size() / m_miniSectorSize)) {
        const qint64 offset = qint64(s) * m_miniSectorSize;
        if (offset + m_miniSectorSize > miniStream.size())
            broken(QStringLiteral("小流扇区超出小流区"));
        data.append(miniStream.constData() + offset, m_miniSectorSize);
    }
    if (quint64(data.size()) < found->size)
        broken(QStringLiteral("流比声明的短"));
    data.truncate(qsizetype(found->size));
    return data;
}
