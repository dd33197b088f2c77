#pragma once

// What the posting benchmarks share: a customer of the generated data, fifty working lines, the request
// the entry page would make, and one timed print-posting (or saving) per iteration.

#include "core/db/Database.h"
#include "core/db/Sql.h"
#include "core/delivery/NoteNumber.h"
#include "core/delivery/Posting.h"
#include "core/delivery/WorkingLines.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace PostingBench {

struct Customer
{
    int psid;
    QString name;
    QString level;
};

inline Customer someCustomer(const QSqlDatabase &db)
{
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT psid, 客户名称, 客户价格 FROM cust WHERE 客户价格 <> '' ORDER BY psid LIMIT 1 OFFSET 777"));
    q.next();
    return {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
}

// Fifty working lines, some from a sales order.
inline void fillLines(const QSqlDatabase &db, const Customer &c, quint32 seed)
{
    QSqlQuery orderLine = Sql::exec(db, QStringLiteral("SELECT 订单号, 产品编号 FROM xdd ORDER BY ID LIMIT 1"));
    orderLine.next();
    const QString orderNo = orderLine.value(0).toString();
    const QString orderProduct = orderLine.value(1).toString();
    static QRandomGenerator rng(seed);
    WorkingLines::removeAll(db, {c.name, QVariant(), QString()});
    for (int i = 0; i < 50; ++i) {
        const bool fromOrder = i % 10 == 0;
        const QString code = fromOrder ? orderProduct
                                       : QStringLiteral("SP%1").arg(1 + rng.bounded(100000), 6, 10, QLatin1Char('0'));
        Sql::exec(db, QStringLiteral("INSERT INTO cust_sp (psid, 客户名称, 商品编号, 名称, 数量, 售价, 金额, 订单号) "
                                     "VALUES (:p, :k, :bh, '商品', 3, 2.5, 7.5, :dd)"),
                  {{":p", c.psid}, {":k", c.name}, {":bh", code}, {":dd", fromOrder ? QVariant(orderNo) : QVariant()}});
    }
}

inline Posting::Request requestFor(const QSqlDatabase &db, const Customer &c)
{
    Posting::Request r;
    r.customerPsid = c.psid;
    r.shownNumber = NoteNumber::nextShown(db)->number;
    r.date = QDate::currentDate();
    r.loginName = QStringLiteral("bench");
    r.formatName = QStringLiteral("标准格式");
    return r;
}

// Each iteration: fifty lines (not timed), then the print-posting or saving of them.
inline void run(benchmark::State &state, const QSqlDatabase &db, bool print)
{
    const Customer c = someCustomer(db);
    // The slowest single posting.
    qint64 slowest = 0;
    QElapsedTimer one;
    for (auto _ : state) {
        state.PauseTiming();
        fillLines(db, c, 2);
        Posting::Request r = requestFor(db, c);
        // While the clerk types the lines, the program copies the log into the file (AppContext).
        Database::copyLogIntoFile(db);
        state.ResumeTiming();
        one.start();
        Posting::Result result = print ? Posting::print(db, r) : Posting::save(db, r);
        // The generated notes may hold the shown number already: take the next one, as the clerk would.
        while (result.outcome == Posting::Outcome::NumberTaken) {
            r.shownNumber = NoteNumber::nextShown(db)->number;
            result = print ? Posting::print(db, r) : Posting::save(db, r);
        }
        slowest = std::max(slowest, one.nsecsElapsed());
        if (result.outcome != Posting::Outcome::Done)
            state.SkipWithError(qPrintable(result.message));
    }
    state.counters["slowest_ms"] = double(slowest) / 1e6;
}

} // namespace PostingBench
