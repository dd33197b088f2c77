/*
 * Maps each character of a name to a pinyin initial. of walks the text by code point and passes
 * ASCII through. Other characters go to GBK through iconv, and the two-byte code is looked up in
 * ranges through initialOfGbkCode. A character GBK lacks, or a code outside every range, becomes a
 * blank, so the result has one character per code point.
 */
#include "core/common/PinyinInitials.h"

#include <iconv.h>

#include <array>

namespace PinyinInitials {

namespace {

struct Range
{
    unsigned from;
    unsigned to;
    char letter;
};

// x ends at D188 and y begins at D189: kept as the program always had it.
constexpr std::array<Range, 23> ranges = {{
    {0xB0A1, 0xB0C4, 'a'}, {0xB0C5, 0xB2C0, 'b'}, {0xB2C1, 0xB4ED, 'c'}, {0xB4EE, 0xB6E9, 'd'},
    {0xB6EA, 0xB7A1, 'e'}, {0xB7A2, 0xB8C0, 'f'}, {0xB8C1, 0xB9FD, 'g'}, {0xB9FE, 0xBBF6, 'h'},
    {0xBBF7, 0xBFA5, 'j'}, {0xBFA6, 0xC0AB, 'k'}, {0xC0AC, 0xC2E7, 'l'}, {0xC2E8, 0xC4C2, 'm'},
    {0xC4C3, 0xC5B5, 'n'}, {0xC5B6, 0xC5BD, 'o'}, {0xC5BE, 0xC6D9, 'p'}, {0xC6DA, 0xC8BA, 'q'},
    {0xC8BB, 0xC8F5, 'r'}, {0xC8F6, 0xCBF9, 's'}, {0xCBFA, 0xCDD9, 't'}, {0xCDDA, 0xCEF3, 'w'},
    {0xCEF4, 0xD188, 'x'}, {0xD189, 0xD4D0, 'y'}, {0xD4D1, 0xD7F9, 'z'},
}};

// Owns one iconv descriptor from UTF-8 to GBK and closes it on destruction; when opening fails,
// every encode returns empty.
class GbkEncoder
{
public:
    GbkEncoder() : m_cd(iconv_open("GBK", "UTF-8")) {}
    ~GbkEncoder()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    GbkEncoder(const GbkEncoder &) = delete;
    GbkEncoder &operator=(const GbkEncoder &) = delete;

    // The GBK bytes of one character, or empty when GBK has no such character.
    QByteArray encode(const QString &character)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return {};
        QByteArray in = character.toUtf8();
        char out[8];
        char *inPtr = in.data();
        size_t inLeft = size_t(in.size());
        char *outPtr = out;
        size_t outLeft = sizeof out;
        // Resets the conversion state so nothing left from an earlier call affects this character.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            return {};
        return QByteArray(out, int(sizeof out - outLeft));
    }

private:
    iconv_t m_cd;
};

} // namespace

QChar initialOfGbkCode(unsigned code)
{
    for (const Range &range : ranges) {
        if (code >= range.from && code <= range.to)
            return QLatin1Char(range.letter);
    }
    return QLatin1Char(' ');
}

QString of(const QString &name)
{
    // thread_local gives each thread its own descriptor, since iconv keeps conversion state per
    // descriptor.
    thread_local GbkEncoder encoder;
    QString result;
    result.reserve(name.size());
    for (int i = 0; i < name.size();) {
        // A surrogate pair counts as one character; a high surrogate at the end of the text is
        // taken alone.
        const int length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString character = name.mid(i, length);
        i += length;
        if (length == 1 && character.at(0).unicode() < 0x80) {
            result += character;
            continue;
        }
        const QByteArray gbk = encoder.encode(character);
        if (gbk.size() == 2)
            result += initialOfGbkCode(uchar(gbk.at(0)) * 256u + uchar(gbk.at(1)));
        else
            result += QLatin1Char(' ');
    }
    return result;
}

} // namespace PinyinInitials
