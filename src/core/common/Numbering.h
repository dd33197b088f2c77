#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// Delivery-note numbers: a prefix from the numbering rule and a counter kept in djno.
namespace Numbering {

inline const QString monthly = QStringLiteral("每月从1开始");
inline const QString daily = QStringLiteral("每天从1开始");
inline const QString customPrefix = QStringLiteral("自定前缀");
inline const QString monthlyRunning = QStringLiteral("分月累加");

struct Shown
{
    QString number;
    // Rule 分月累加 also hands today's highest stored number to the order-number box.
    QVariant highestToday;
};

// Today's highest stored number (bound :today, ISO date), its counter compared as a number.
QString highestTodaySql();

QString prefix(const QString &rule, const QString &custom, const QDate &today);

// Counter 7 → "0007"; from 10000 on the number in full.
QString counterText(int counter);

// The next number to show; resets or advances the djno counter as the rule says.
// No number for an empty or unknown rule. Throws CoreError when today's highest number
// does not end in digits; djno is then left as it was.
std::optional<Shown> next(const QSqlDatabase &db, const QString &rule, const QString &custom, const QDate &today);

// djno.送货单号 + 1, after a note was stored or its number found taken.
void advance(const QSqlDatabase &db);

// "修改" of the counter: typed is the last number used (its last four digits, or more from 10000
// on); the counter then stands one higher, so the next note takes the number after it. Returns the
// new counter. Anything but digits (up to nine) is refused with CoreError and djno is left as it was.
int setLastUsed(const QSqlDatabase &db, const QString &typed);

// The number a note is stored under: the shown one when its tail matches the counter,
// otherwise its prefix followed by the counter. Throws CoreError on a non-numeric tail.
QString checkBeforeStore(const QSqlDatabase &db, const QString &shown);

} // namespace Numbering
