// The summary tables on the benchmark notes (200,000, or a million with QINGHE_BENCH_SCALE=large):
// each member plain and by month, without a filter and with one, over all months, the last year and
// five years; each timed to what the grid shows first (the first run of rows, by month as a crosstab,
// and the sums of the whole result). The largest are also read whole, as a print or export reads them.
#include "BenchDatabase.h"

#include "core/accounts/SummaryQuery.h"
#include "core/db/Database.h"
#include "core/db/Sql.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

namespace {

using SummaryQuery::Group;

QSqlDatabase &database()
{
    // Read only: the generated file itself, no copy.
    static QSqlDatabase db = Database::open(BenchDatabase::ensure(), QStringLiteral("bench-summaries"));
    return db;
}

const char *groupName(Group group)
{
    switch (group) {
    case Group::Customer:
        return "customer";
    case Group::Vehicle:
        return "vehicle";
    case Group::Salesman:
        return "salesman";
    case Group::Product:
        return "product";
    }
    return "";
}

// A partial text as a user types it: a city in customer names (about one customer in sixteen), a
// vehicle, a salesman's surname.
QString filterText(Group group)
{
    switch (group) {
    case Group::Vehicle:
        return QStringLiteral("车1");
    case Group::Salesman:
        return QStringLiteral("王");
    default:
        return QStringLiteral("上海");
    }
}

QDate newest()
{
    static const QDate date = QDate::fromString(Sql::scalar(database(), QStringLiteral("SELECT MAX(日期2) FROM shd")).toString(),
                                                Qt::ISODate);
    return date;
}

SummaryQuery::Filter plainFilter(Group group, bool filtered)
{
    return {filtered ? filterText(group) : QString(), {}, {}, {}};
}

// range 0: all months ("全部"), 1: the last year, 5: the last five years; both ends mid-month.
SummaryQuery::Filter monthFilter(Group group, bool filtered, int years)
{
    SummaryQuery::Filter filter{filtered ? filterText(group) : QString(), {}, {}, {}};
    if (years > 0) {
        filter.to = newest().addDays(-3);
        filter.from = filter.to.addYears(-years).addDays(1);
    }
    return filter;
}

QString describe(Group group, const SummaryQuery::Filter &filter, bool byMonth, int years)
{
    QString text = QStringLiteral("%1 %2, %3")
                       .arg(QLatin1String(groupName(group)), byMonth ? QStringLiteral("by month") : QStringLiteral("plain"),
                            filter.text.isEmpty() ? QStringLiteral("no filter") : filter.text);
    if (byMonth)
        text += years == 0 ? QStringLiteral(", all months") : QStringLiteral(", %1 year(s)").arg(years);
    return text;
}

void plain(benchmark::State &state)
{
    const auto group = Group(state.range(0));
    const SummaryQuery::Filter filter = plainFilter(group, state.range(1) != 0);
    qint64 rows = 0;
    for (auto _ : state) {
        SummaryQuery::Reader reader(database(), group, filter, false);
        const QList<SummaryQuery::PlainRow> first = reader.nextPlain();
        rows = first.size();
        benchmark::DoNotOptimize(reader.amountSum());
    }
    state.SetLabel(QStringLiteral("%1: first %2 rows").arg(describe(group, filter, false, 0)).arg(rows).toStdString());
}
BENCHMARK(plain)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

void byMonth(benchmark::State &state)
{
    const auto group = Group(state.range(0));
    const int years = int(state.range(2));
    const SummaryQuery::Filter filter = monthFilter(group, state.range(1) != 0, years);
    qint64 rows = 0;
    qint64 months = 0;
    for (auto _ : state) {
        SummaryQuery::Reader reader(database(), group, filter, true);
        const MonthCrosstab first = reader.nextMonths();
        rows = first.rowCount();
        months = first.months().size();
        benchmark::DoNotOptimize(reader.amountSum());
    }
    state.SetLabel(QStringLiteral("%1: first %2 rows × %3 months").arg(describe(group, filter, true, years)).arg(rows).arg(months).toStdString());
}
BENCHMARK(byMonth)->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {0, 1, 5}})->Unit(benchmark::kMillisecond);

// Every row, as a print, an export or a sort reads them.
void plainWhole(benchmark::State &state)
{
    const auto group = Group(state.range(0));
    const SummaryQuery::Filter filter = plainFilter(group, state.range(1) != 0);
    qint64 rows = 0;
    for (auto _ : state) {
        const SummaryQuery::Plain result = SummaryQuery::plain(database(), group, filter);
        rows = result.rows.size();
        benchmark::DoNotOptimize(result.amountSum);
    }
    state.SetLabel(QStringLiteral("%1: all %2 rows").arg(describe(group, filter, false, 0)).arg(rows).toStdString());
}
BENCHMARK(plainWhole)->Args({0, 0})->Args({3, 0})->Args({3, 1})->Unit(benchmark::kMillisecond);

void byMonthWhole(benchmark::State &state)
{
    const int years = int(state.range(0));
    const SummaryQuery::Filter filter = monthFilter(Group::Customer, false, years);
    qint64 rows = 0;
    for (auto _ : state) {
        const MonthCrosstab table = SummaryQuery::byMonth(database(), Group::Customer, filter);
        rows = table.rowCount();
        benchmark::DoNotOptimize(table.amountSum());
    }
    state.SetLabel(QStringLiteral("%1: all %2 rows").arg(describe(Group::Customer, filter, true, years)).arg(rows).toStdString());
}
BENCHMARK(byMonthWhole)->Arg(0)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void choices(benchmark::State &state)
{
    const bool products = state.range(0) != 0;
    qint64 count = 0;
    for (auto _ : state)
        count = SummaryQuery::choices(database(), Group::Customer, products).size();
    state.SetLabel(QStringLiteral("%1: %2").arg(products ? QStringLiteral("product names") : QStringLiteral("customers")).arg(count).toStdString());
}
BENCHMARK(choices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
