// Feeds arbitrary bytes to the .xlsx reader (zip package + XML parts).
#include "core/io/SheetError.h"
#include "core/io/parse/XlsxReader.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    SheetLimits limits;
    limits.maxPartBytes = 16 * 1024 * 1024;
    try {
        XlsxReader::read(&buffer, QString(), limits);
    } catch (const SheetError &) {
    }
    return 0;
}
