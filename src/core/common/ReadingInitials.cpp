/*
 * Turns a name into reading initials, one output character per character. Each code point is found
 * by a binary search over the generated table of ascending segments. ASCII is passed through
 * unchanged, and a surrogate pair is joined into one code point before the lookup.
 */
#include "core/common/ReadingInitials.h"

#include "core/common/ReadingInitialsTable.h"

#include <algorithm>

namespace ReadingInitials {

QChar initialOf(char32_t codePoint)
{
    using ReadingInitialsTable::Segment;
    const Segment *begin = ReadingInitialsTable::segments;
    const Segment *end = begin + ReadingInitialsTable::segmentCount;
    // The last segment starting at or before the code point.
    const Segment *after = std::upper_bound(begin, end, codePoint,
                                            [](char32_t code, const Segment &segment) { return code < segment.first; });
    // A code point below the start of the first segment has no entry.
    if (after == begin)
        return QLatin1Char(' ');
    const Segment &segment = *(after - 1);
    const char32_t offset = codePoint - segment.first;
    // This handles code points in the gaps between segments: for example, a segment with first 100
    // and length 3 covers 100 to 102, so 103 gives offset 3 and a blank.
    if (offset >= char32_t(segment.length))
        return QLatin1Char(' ');
    return QLatin1Char(segment.letters[offset]);
}

QString of(const QString &name)
{
    QString result;
    result.reserve(name.size());
    for (int i = 0; i < name.size();) {
        const QChar c = name.at(i);
        if (c.unicode() < 0x80) {
            result += c;
            ++i;
            continue;
        }
        char32_t code = c.unicode();
        // A valid pair uses two UTF-16 units but adds one initial, so the result can be shorter
        // than name. An unpaired surrogate is looked up on its own.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, name.at(i + 1));
            i += 2;
        } else {
            ++i;
        }
        result += initialOf(code);
    }
    return result;
}

bool canContain(const QString &text)
{
    // An empty text counts as able to be contained, since all_of is true when there is nothing to
    // check.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace ReadingInitials
