#pragma once

#include <QString>

// Pinyin initials by GB2312 level-1 code ranges: "红苹果汁500ml" → "hpgz500ml". This is what 拼音码 and
// 拼音 hold; searches also match ReadingInitials, which reads every character by its pronunciation.
namespace PinyinInitials {

// The letter for one two-byte GBK code (first byte × 256 + second), or ' ' outside the table.
QChar initialOfGbkCode(unsigned code);

// Chinese characters become their initial (or a blank), single-byte characters stay as they are.
QString of(const QString &name);

} // namespace PinyinInitials
