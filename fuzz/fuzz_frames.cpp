// Feeds arbitrary bytes, in two pieces, to the decoder the program runs on the helper's output.
#include "core/io/SheetFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SheetLimits limits;
    limits.maxRows = 1000;
    limits.maxColumns = 64;
    limits.maxCellChars = 1000;
    SheetFrames::Decoder decoder(limits);
    const qsizetype half = qsizetype(size / 2);
    decoder.feed(QByteArray(reinterpret_cast<const char *>(data), half));
    decoder.feed(QByteArray(reinterpret_cast<const char *>(data) + half, qsizetype(size) - half));
    return 0;
}
