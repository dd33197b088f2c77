#include "core/common/Numbering.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

namespace Numbering {

namespace {

int tailNumber(const QString &number)
{
    const QString tail = number.right(4);
    bool ok = false;
    const int value = tail.toInt(&ok);
    if (!ok || tail.size() < 4 || tail.contains(u'+') || tail.contains(u'-') || tail.contains(u' '))
        throw CoreError(QStringLiteral("单号“%1”的后四位“%2”不是数字，无法生成下一个单号。").arg(number, tail));
    return value;
}

int storedCounter(const QSqlDatabase &db)
{
    return Sql::scalar(db, QStringLiteral("SELECT 送货单号 FROM djno ORDER BY id LIMIT 1")).toInt();
}

QString storedDatePrefix(const QSqlDatabase &db)
{
    return Sql::scalar(db, QStringLiteral("SELECT 送货单日期 FROM djno ORDER BY id LIMIT 1")).toString().trimmed();
}

// The counter a stored number carries: everything after the prefix when that is all digits
// (from 10000 on it is five digits or more), else its last four characters.
int counterOf(const QString &number, const QString &prefix)
{
    if (!prefix.isEmpty() && number.startsWith(prefix)) {
        const QString rest = number.mid(prefix.size());
        bool digits = rest.size() >= 4;
        for (const QChar c : rest)
            digits = digits && c >= u'0' && c <= u'9';
        bool ok = false;
        const int value = rest.toInt(&ok);
        if (digits && ok)
            return value;
    }
    return tailNumber(number);
}

// Continues the counter from the highest number stored today, when there is one. The counter
// is zero-padded to four digits and grows longer only from 10000 on, so among numbers of one
// prefix the longer is the higher: ordering by length, then text, compares them as numbers
// ("…10000" above "…9999") and still runs on the 日期2 index on every engine.
QVariant continueFromToday(const QSqlDatabase &db, const QDate &today, const QString &prefix)
{
    const QVariant highest = Sql::scalar(db, highestTodaySql(), {{":today", today.toString(Qt::ISODate)}});
    if (!highest.isNull()) {
        const int counter = counterOf(highest.toString(), prefix) + 1;
        Sql::exec(db, QStringLiteral("UPDATE djno SET 送货单号 = :n"), {{":n", counter}});
    }
    return highest;
}

} // namespace

QString highestTodaySql()
{
    return QStringLiteral("SELECT 送货单号 FROM shd WHERE 日期2 = :today "
                          "ORDER BY LENGTH(送货单号) DESC, 送货单号 DESC LIMIT 1");
}

QString prefix(const QString &rule, const QString &custom, const QDate &today)
{
    if (rule == monthly || rule == monthlyRunning)
        return today.toString(QStringLiteral("yyyyMM"));
    if (rule == daily)
        return today.toString(QStringLiteral("yyyyMMdd"));
    if (rule == customPrefix)
        return custom;
    return {};
}

QString counterText(int counter)
{
    return counter < 10000 ? QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0')) : QString::number(counter);
}

std::optional<Shown> next(const QSqlDatabase &db, const QString &rule, const QString &custom, const QDate &today)
{
    const QString pre = prefix(rule, custom, today).trimmed();
    Shown shown;
    TransactionGuard guard(db);
    if (rule == monthly || rule == daily) {
        const QString stored = storedDatePrefix(db);
        if (stored < pre) {
            Sql::exec(db, QStringLiteral("UPDATE djno SET 送货单日期 = :p, 送货单号 = 1"), {{":p", pre}});
            guard.commit();
            shown.number = pre + counterText(1);
            return shown;
        }
        // A clock put back before the last reset keeps the stored prefix, so no older number comes again.
        const QString shownPrefix = stored > pre ? stored : pre;
        continueFromToday(db, today, shownPrefix);
        shown.number = shownPrefix + counterText(storedCounter(db));
    } else if (rule == monthlyRunning) {
        shown.highestToday = continueFromToday(db, today, pre);
        shown.number = pre + counterText(storedCounter(db));
    } else if (rule == customPrefix) {
        continueFromToday(db, today, pre);
        shown.number = pre + counterText(storedCounter(db));
    } else {
        return std::nullopt;
    }
    guard.commit();
    return shown;
}

void advance(const QSqlDatabase &db)
{
    Sql::exec(db, QStringLiteral("UPDATE djno SET 送货单号 = COALESCE(送货单号, 0) + 1"));
}

int setLastUsed(const QSqlDatabase &db, const QString &typed)
{
    const QString text = typed.trimmed();
    bool digits = !text.isEmpty() && text.size() <= 9;
    for (const QChar c : text)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits)
        throw CoreError(QStringLiteral("请输入最大送货单号的后4位数字（只能是数字）！"));
    const int counter = text.toInt() + 1;
    Sql::exec(db, QStringLiteral("UPDATE djno SET 送货单号 = :n"), {{":n", counter}});
    return counter;
}

QString checkBeforeStore(const QSqlDatabase &db, const QString &shown)
{
    const int counter = storedCounter(db);
    const QString expected = counterText(counter);
    // From 10000 on the counter is five digits long; a number already ending in it is right.
    if (counter >= 10000 && shown.endsWith(expected))
        return shown;
    if (tailNumber(shown) == counter)
        return shown;
    return shown.left(shown.size() - 4) + expected;
}

} // namespace Numbering
