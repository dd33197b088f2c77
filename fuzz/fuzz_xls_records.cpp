// Feeds arbitrary bytes to the .xls record reader that fills in formula results (compound file,
// workbook globals, sheet records), without freexl in front, so its own checks meet every input.
#include "core/io/SheetError.h"
#include "core/io/parse/XlsCellResults.h"

#include <QByteArray>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        XlsCellResults::read(bytes, QString(), SheetLimits());
    } catch (const SheetError &) {
    }
    return 0;
}
