// Feeds arbitrary bytes to the CSV reader (encoding guess, separator guess, quoting).
#include "core/io/parse/CsvReader.h"
#include "core/io/SheetError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SheetLimits limits;
    limits.maxRows = 10000;
    try {
        CsvReader::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), limits);
    } catch (const SheetError &) {
    }
    return 0;
}
