/*
 * Turns an amount into capital-numeral text. of splits the whole part into four groups of four
 * digits and writes each group with writeGroup. It joins the groups with their units and with
 * zeros between them, then adds 角 and 分, or 整. withCurrencyPrefix puts 人民币 in front and carries
 * the sign, which of itself clamps to zero.
 */
#include "core/common/AmountInWords.h"

#include "core/common/MoneyText.h"

#include <cmath>

namespace AmountInWords {

namespace {

const char16_t digits[] = u"零壹贰叁肆伍陆柒捌玖";

QChar digit(int d)
{
    return QChar(digits[d]);
}

struct Group
{
    QString text;
    bool needsLeadingZero = false;
};

// Writes 0–9999 with 仟佰拾 units. A run of zeros between digits becomes one 零 and trailing zeros
// become nothing: 1010 → 壹仟零壹拾. needsLeadingZero tells the caller that a higher group needs a 零
// before this one.
Group writeGroup(int value)
{
    static const char16_t *units[] = {u"仟", u"佰", u"拾", u""};
    Group group;
    const int places[] = {value / 1000, value / 100 % 10, value / 10 % 10, value % 10};
    group.needsLeadingZero = places[0] == 0;
    bool started = false;
    bool pendingZero = false;
    for (int i = 0; i < 4; ++i) {
        if (places[i] == 0) {
            pendingZero = started;
            continue;
        }
        if (pendingZero)
            group.text += digit(0);
        pendingZero = false;
        started = true;
        group.text += digit(places[i]);
        group.text += QString::fromUtf16(units[i]);
    }
    return group;
}

} // namespace

QString of(double amount)
{
    if (!std::isfinite(amount) || amount < 0)
        amount = 0;
    // Capital numerals stop at 万亿 (sixteen digits); a larger figure is written in plain digits.
    if (amount >= 1e16)
        return MoneyText::twoDecimals(amount);
    double whole = std::floor(amount);
    // Rounds to the nearest 分; 2.999 gives fen 100, and the carry below turns it into 3 with fen
    // 0.
    int fen = int((amount - whole) * 100 + 0.5);
    if (fen >= 100) {
        whole += 1;
        fen -= 100;
    }
    const int jiao = fen / 10;
    fen %= 10;

    const long long integer = static_cast<long long>(whole);
    const int groupValues[4] = {int(integer / 1000000000000LL % 10000), int(integer / 100000000LL % 10000),
                                int(integer / 10000 % 10000), int(integer % 10000)};
    if (integer == 0 && jiao == 0 && fen == 0)
        return QStringLiteral("零圆整");

    // Once something precedes it, a zero group still writes only 亿 or 圆, so 100000000 reads 壹亿圆整.
    static const char16_t *groupUnits[] = {u"万", u"亿", u"万", u"圆"};
    QString result;
    for (int g = 0; g < 4; ++g) {
        if (groupValues[g] == 0) {
            if (!result.isEmpty() && (g == 1 || g == 3))
                result += QString::fromUtf16(groupUnits[g]);
            continue;
        }
        const Group group = writeGroup(groupValues[g]);
        if (!result.isEmpty() && group.needsLeadingZero)
            result += digit(0);
        result += group.text;
        result += QString::fromUtf16(groupUnits[g]);
    }

    QString fraction;
    if (fen > 0)
        fraction = digit(fen) + QStringLiteral("分");
    // 10005.07 gives 壹万零伍圆 plus 零柒分; a 零 stands for the missing 角 only after a whole part.
    if (jiao > 0)
        fraction = digit(jiao) + (fen == 0 ? QStringLiteral("角整") : QStringLiteral("角")) + fraction;
    else if (fen > 0 && !result.isEmpty())
        fraction = digit(0) + fraction;
    return result + (fraction.isEmpty() ? QStringLiteral("整") : fraction);
}

QString withCurrencyPrefix(double amount)
{
    return amount < 0 ? QStringLiteral("人民币负") + of(-amount) : QStringLiteral("人民币") + of(amount);
}

} // namespace AmountInWords
