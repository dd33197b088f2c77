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

struct Samples
{
    QString customer = sample("SELECT 客户名称 FROM shd WHERE psid = (SELECT MAX(psid) / 2 FROM shd)");
    QString newest = sample("SELECT MAX(日期2) FROM shd");
    QDate customerMonth = QDate::fromString(
        Sql::scalar(database(), QStringLiteral("SELECT MAX(日期2) FROM shd WHERE 客户名称 = :c"), {{":c", customer}})
            .toString().left(10),
        Qt::ISODate);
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
    const QDate first(s.customerMonth.year(), s.customerMonth.month(), 1);
    filter.from = first.toString(Qt::ISODate);
    filter.to = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    filter.customer = kind == 1 ? s.customer.right(4) : s.customer;
    filter.customerPicked = kind == 0;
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
// customers), the same month.
BENCHMARK(statementFirstRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The totals a print or export of a typed name sums (one row per matching customer).
void statementTotalsOfTypedName(benchmark::State &state)
{
    const StatementFilter filter = statementFilter(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Statement::totals(database(), filter));
}
BENCHMARK(statementTotalsOfTypedName)->Unit(benchmark::kMillisecond);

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
