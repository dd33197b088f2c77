/*
 * Works out the next document number from the highest stored number that is all digits.
 */
#include "core/orders/DocumentNumber.h"

#include "core/db/Sql.h"

namespace DocumentNumber {

namespace {

// Only ASCII digits count. Empty text, a sign or spaces make a number not whole.
bool isWholeNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

QString after(const QString &highest)
{
    // The first document of a type gets 000001.
    if (highest.isEmpty())
        return QStringLiteral("000001");
    if (!isWholeNumber(highest))
        return QString();
    bool ok = false;
    const qlonglong n = highest.toLongLong(&ok);
    // A run of digits too long for qlonglong fails toLongLong and gives an empty result, as
    // non-digit text does.
    if (!ok)
        return QString();
    const qlonglong following = n + 1;
    // Numbers below 100000 are padded to six digits: 000041 gives 000042. Larger ones are written
    // plainly: 999999 gives 1000000.
    return following < 100000 ? QStringLiteral("%1").arg(following, 6, 10, QLatin1Char('0')) : QString::number(following);
}

QString next(const QSqlDatabase &db, const DocumentTables &tables)
{
    // Table names come from the fixed document descriptions, never from typed text.
    QString highest = Sql::scalar(db, QStringLiteral("SELECT MAX(订单号) FROM %1").arg(tables.headerTable)).toString();
    if (isWholeNumber(highest)) {
        // Looks for longer numbers to correct that: the longest first, then the highest, and the
        // first that is all digits wins. With 999999 and 1000000 stored, the next number is
        // 1000001.
        QSqlQuery longer = Sql::exec(db,
                                     QStringLiteral("SELECT 订单号 FROM %1 WHERE LENGTH(订单号) > :len "
                                                    "ORDER BY LENGTH(订单号) DESC, 订单号 DESC")
                                         .arg(tables.headerTable),
                                     {{":len", int(highest.size())}});
        while (longer.next()) {
            const QString candidate = longer.value(0).toString();
            if (isWholeNumber(candidate)) {
                highest = candidate;
                break;
            }
        }
    }
    return after(highest);
}

} // namespace DocumentNumber
