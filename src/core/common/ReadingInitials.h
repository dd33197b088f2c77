#pragma once

#include <QChar>
#include <QString>

// Pinyin initials by each Chinese character's most common reading, for any character with a
// Mandarin reading: "鑫源学校" → "xyxx". The stored 拼音码 keeps the older GB2312 routine
// (PinyinInitials), which leaves rarer characters blank and sends 学 and 雪 to "y"; searches match
// these initials as well, so names are found by how they are read.
namespace ReadingInitials {

// The initial of one character, or ' ' when it has no Mandarin reading.
QChar initialOf(char32_t codePoint);

// Chinese characters become their initial (or a blank), ASCII stays as it is, anything else is a
// blank: the same shape as the GB2312 routine, so both codes line up character by character.
QString of(const QString &name);

// Whether initials made by of() can contain text at all: only ASCII text can, so a search for other
// text may leave the initials out and read no more than before.
bool canContain(const QString &text);

} // namespace ReadingInitials
