#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// One typed value read from a spreadsheet: empty, text, number or date (with or without time),
// or a cell whose value the file does not give (an error result such as #DIV/0!, or a formula
// stored without its result). An import must refuse unreadable cells in the columns it takes,
// naming them (SheetTable::unreadableCells), and never read them as empty.
class SheetCell
{
public:
    enum class Type : quint8 { Empty = 0, Text = 1, Number = 2, Date = 3, DateTime = 4, Unreadable = 5 };

    SheetCell() = default;
    static SheetCell text(const QString &value);
    static SheetCell number(double value);
    static SheetCell date(const QDate &value);
    static SheetCell dateTime(const QDateTime &value);
    // reason: the error as the spreadsheet shows it ("#N/A"), or why the value is missing.
    static SheetCell unreadable(const QString &reason);

    Type type() const { return m_type; }
    bool isEmpty() const;
    double numberValue() const { return m_number; }
    QString textValue() const { return m_text; }

    bool isUnreadable() const { return m_type == Type::Unreadable; }

    // The value as the user typed it: long codes without ".0" or exponent, dates as yyyy-MM-dd;
    // for an unreadable cell its reason, as the spreadsheet would show it.
    QString toText() const;
    // A number, or a text that reads as one; empty and unreadable cells are not numbers.
    bool toNumber(double *value) const;

    // Number text without exponent: integral values with no decimals, others shortest round-trip.
    static QString formatNumber(double value);
    // A sum of many values as the shortest text of its value to a millionth, so the noise of adding
    // binary fractions (0.1 + 0.2) never shows.
    static QString formatSum(double value);

    bool operator==(const SheetCell &other) const;

private:
    Type m_type = Type::Empty;
    double m_number = 0.0;
    QString m_text; // text, ISO date / date-time text, or why the cell is unreadable
};
