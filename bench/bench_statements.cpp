// The statement group on the benchmark notes (200,000, or a million with QINGHE_BENCH_SCALE=large):
// what the customer statement, profit and stock alarm screens run until their first rows show.
#include "BenchDatabase.h"

#include "core/accounts/Profit.h"
#include "core/accounts/ResultListModel.h"
#include "core/accounts/Statement.h"
#include "core/accounts/StockAlarm.h"
#include "core/db/Database.h"
#include "core/db/Sql.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

namespace {

// Nothing here writes: the generated file is read in place.
QSqlDatabase &database()
{
    static QSqlDatabase db = Database::open(BenchDatabase::ensure(), QStringLiteral("bench-statements"));
    return db;
}

QString sample(const char *sql)
{
    return Sql::scalar(database(), QString::fromUtf8(sql)).toString();
}

// The month of a customer's newest note that is not void.
QDate lastMonthOf(const QString &customer)
{
    const QString newest = Sql::scalar(database(),
                                       QStringLiteral("SELECT MAX(日期2) FROM shd WHERE 客户名称 = :c AND 状态 <> '已作废'"),
                                       {{":c", customer}})
                               .toString();
    return QDate::fromString(newest.left(10), Qt::ISODate);
}

struct Samples
{
    QString customer = sample("SELECT 客户名称 FROM shd WHERE psid = (SELECT MAX(psid) / 2 FROM shd)");
    QString busiest = sample("SELECT 客户名称 FROM shd_customer_totals ORDER BY 单数 DESC LIMIT 1");
    QString newest = sample("SELECT MAX(日期2) FROM shd");
    QDate customerMonth = lastMonthOf(customer);
    QDate busiestMonth = lastMonthOf(busiest);
};

const Samples &samples()
{
    static Samples values;
    return values;
}

StatementFilter statementFilter(int kind)
{
    const Samples &s = samples();
    StatementFilter filter;
    const QDate month = kind == 2 ? s.busiestMonth : s.customerMonth;
    const QDate first(month.year(), month.month(), 1);
    if (kind != 4) {
        filter.from = first.toString(Qt::ISODate);
        filter.to = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    }
    filter.customer = kind == 1 ? s.customer.right(4) : kind == 2 ? s.busiest : kind >= 3 ? QStringLiteral("有限公司") : s.customer;
    filter.customerPicked = kind == 0 || kind == 2;
    return filter;
}

// What the statement screen runs on a change: the first rows, the footer sums and, for a picked
// customer, the account totals.
void statementFirstRows(benchmark::State &state)
{
    const StatementFilter filter = statementFilter(int(state.range(0)));
    ResultListModel model(database());
    int rows = 0;
    for (auto _ : state) {
        const BoundSql lines = Statement::lines(filter, database());
        model.setStatement(lines);
        benchmark::DoNotOptimize(Statement::lineSums(database(), lines));
        if (filter.customerPicked)
            benchmark::DoNotOptimize(Statement::combined(Statement::totals(database(), filter)));
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}
// 0: a customer picked from the list, one month; 1: the end of that name typed (it matches most
// customers at 200,000 notes, few at L where names end in a number), the same month; 2: the customer
// with the most notes, picked, its last month; 3: "有限公司" typed (most customers), the same month;
// 4: "有限公司" typed, no dates.
BENCHMARK(statementFirstRows)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// The first rows alone of a typed name matching most customers, no dates (the footer sums of every
// matching line take longer).
void statementRowsOfBroadName(benchmark::State &state)
{
    const StatementFilter filter = statementFilter(4);
    ResultListModel model(database());
    for (auto _ : state)
        model.setStatement(Statement::lines(filter, database()));
}
BENCHMARK(statementRowsOfBroadName)->Unit(benchmark::kMillisecond);

// The totals a print or export of a typed name sums (one row per matching customer): 1 and 3 as above.
void statementTotalsOfTypedName(benchmark::State &state)
{
    const StatementFilter filter = statementFilter(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Statement::totals(database(), filter));
}
BENCHMARK(statementTotalsOfTypedName)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void profitOneMonth(benchmark::State &state)
{
    const QDate newest = QDate::fromString(samples().newest.left(10), Qt::ISODate);
    ProfitFilter filter;
    filter.from = newest.addDays(-30).toString(Qt::ISODate);
    filter.to = newest.toString(Qt::ISODate);
    ResultListModel model(database());
    int rows = 0;
    for (auto _ : state) {
        const BoundSql lines = Profit::lines(filter);
        model.setStatement(lines);
        benchmark::DoNotOptimize(Profit::sums(database(), lines));
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(profitOneMonth)->Unit(benchmark::kMillisecond);

void stockAlarm(benchmark::State &state)
{
    const auto list = state.range(0) == 0 ? StockAlarm::List::BelowLower : StockAlarm::List::AboveUpper;
    ResultListModel model(database());
    int rows = 0;
    for (auto _ : state) {
        model.setStatement(StockAlarm::products(list));
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}
// 0: below the lower limit; 1: above the upper limit.
BENCHMARK(stockAlarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
