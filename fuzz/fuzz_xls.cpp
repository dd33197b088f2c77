// Feeds arbitrary bytes to the .xls reader; freexl reads only from a path, so the bytes go to a file.
#include "core/io/SheetError.h"
#include "core/io/parse/XlsReader.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QStringLiteral("/tmp/fuzz_xls_%1.xls").arg(getpid());
    FILE *f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        XlsReader::read(path, QString(), SheetLimits());
    } catch (const SheetError &) {
    }
    return 0;
}
