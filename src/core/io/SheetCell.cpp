/*
 * Holds one spreadsheet value. Numbers live in m_number, while text, ISO dates, date-times and the
 * reason for an unreadable cell all live in m_text. Each factory sets only the type and its
 * payload. toText and toNumber read a cell back, and formatNumber and formatSum turn doubles into
 * text without exponents.
 */
#include "core/io/SheetCell.h"

#include <QLocale>

#include <cmath>

SheetCell SheetCell::text(const QString &value)
{
    SheetCell cell;
    cell.m_type = Type::Text;
    cell.m_text = value;
    return cell;
}

SheetCell SheetCell::number(double value)
{
    SheetCell cell;
    cell.m_type = Type::Number;
    cell.m_number = value;
    return cell;
}

SheetCell SheetCell::date(const QDate &value)
{
    SheetCell cell;
    cell.m_type = Type::Date;
    cell.m_text = value.toString(Qt::ISODate);
    return cell;
}

SheetCell SheetCell::dateTime(const QDateTime &value)
{
    SheetCell cell;
    cell.m_type = Type::DateTime;
    cell.m_text = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return cell;
}

SheetCell SheetCell::unreadable(const QString &reason)
{
    SheetCell cell;
    cell.m_type = Type::Unreadable;
    cell.m_text = reason;
    return cell;
}

bool SheetCell::isEmpty() const
{
    // A text cell holding "" counts as empty, like a cell with no value; an unreadable cell is
    // never empty.
    return m_type == Type::Empty || (m_type == Type::Text && m_text.isEmpty());
}

QString SheetCell::toText() const
{
    if (m_type == Type::Number)
        return formatNumber(m_number);
    return m_text;
}

bool SheetCell::toNumber(double *value) const
{
    if (m_type == Type::Number) {
        *value = m_number;
        return true;
    }
    if (m_type != Type::Text)
        return false;
    bool ok = false;
    // The C locale always reads "." as the decimal point, and trimming lets " 12 " read as 12. On
    // failure *value is left untouched.
    const double parsed = QLocale::c().toDouble(m_text.trimmed(), &ok);
    if (ok && std::isfinite(parsed))
        *value = parsed;
    return ok && std::isfinite(parsed);
}

QString SheetCell::formatNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    // Below 2^53 every integral double is exact, so a 13-digit barcode prints as itself.
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
        return QString::number(static_cast<qint64>(value));
    // Non-integral values use the shortest digits that read back as the same double, e.g. "0.1".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString SheetCell::formatSum(double value)
{
    // Below 10^9 a millionth is still well inside a double's precision.
    if (std::isfinite(value) && std::fabs(value) < 1e9)
        value = std::round(value * 1e6) / 1e6;
    return formatNumber(value);
}

bool SheetCell::operator==(const SheetCell &other) const
{
    // m_number is compared only for numbers, since other types leave it at 0.
    return m_type == other.m_type && m_text == other.m_text
        && (m_type != Type::Number || m_number == other.m_number);
}
