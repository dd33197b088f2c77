// The register on the benchmark notes (200,000, or a million with QINGHE_BENCH_SCALE=large): first page of each query, footer sums, one status change.
#include "BenchDatabase.h"

#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "core/db/Sql.h"
#include "core/delivery/NoteListModel.h"
#include "core/delivery/Register.h"
#include "core/delivery/RegisterQuery.h"
#include "core/delivery/RegisterSums.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <cstdio>
#include <benchmark/benchmark.h>

namespace {

// Works on a copy in its own work folder, since voidAndReprint writes to the notes.
QSqlDatabase openDatabase()
{
    QSqlDatabase db = Database::open(BenchDatabase::copyTo(BenchDatabase::workFolder(QStringLiteral("register"))),
                                     QStringLiteral("bench-register"));
    // Opening upgrades a cached database made before a schema step; a file made before the search
    // indexes were a step has them built here. Shown, not timed per query.
    QElapsedTimer building;
    building.start();
    RegisterQuery::ensureIndexes(db);
    // Milliseconds divided by 1000, printed as seconds with one decimal.
    fprintf(stderr, "search indexes built in %.1f s\n", building.elapsed() / 1000.0);
    return db;
}

QSqlDatabase &database()
{
    // Opened once on the first call; every case reaches it while setting up, before its timed
    // loop, so the index build is never inside a measurement.
    static QSqlDatabase db = openDatabase();
    return db;
}

QString sample(const char *sql)
{
    // First value of the query's first row, as text.
    return Sql::scalar(database(), QString::fromUtf8(sql)).toString();
}

// Values that occur in the generated notes, picked once.
struct Samples
{
    // Customer of the note whose psid is half the largest, a name from the middle of the table.
    QString customer = sample("SELECT 客户名称 FROM shd WHERE psid = (SELECT MAX(psid) / 2 FROM shd)");
    // The customer with the fewest notes; ties go to the first name in sort order so the pick
    // repeats.
    QString rareCustomer = sample("SELECT 客户名称 FROM shd GROUP BY 客户名称 ORDER BY COUNT(*), 客户名称 LIMIT 1");
    QString vehicle = sample("SELECT 送货车牌 FROM shd WHERE 送货车牌 <> '' LIMIT 1");
    // Product code of the line at a third of the largest spid.
    QString product = sample("SELECT 商品编号 FROM shdsp WHERE spid = (SELECT MAX(spid) / 3 FROM shdsp)");
    // Newest 日期2 as text; filterFor reads its first ten characters as an ISO date.
    QString newest = sample("SELECT MAX(日期2) FROM shd");
    // Last four characters of the middle customer's name, from substr with a negative start.
    QString nameEnding = sample("SELECT substr(客户名称, -4) FROM shd WHERE psid = (SELECT MAX(psid) / 2 FROM shd)");
};

const Samples &samples()
{
    // Built on first use, so the sample queries run once for all cases.
    static Samples values;
    return values;
}

// Maps a case argument to a filter; 0 and any number outside 1 to 13 give an empty filter, and
// kinds 11 and 12 repeat 1 and 7 with customerPicked set.
RegisterFilter filterFor(int kind)
{
    const Samples &s = samples();
    const QDate newest = QDate::fromString(s.newest.left(10), Qt::ISODate);
    RegisterFilter filter;
    switch (kind) {
    case 1: filter.customer = s.customer; break;
    case 2: filter.customer = s.rareCustomer; break;
    case 3: filter.status = QStringLiteral("已签回"); break;
    case 4: filter.freeText = s.customer.left(2); break;
    case 5: filter.freeText = QStringLiteral("没有这样的文字"); break;
    case 6:
        // A window from 30 days before the newest note up to that note.
        filter.dateFrom = newest.addDays(-30).toString(Qt::ISODate);
        filter.dateTo = newest.toString(Qt::ISODate);
        break;
    case 7:
        // A one-year window ending two years before the newest note.
        filter.dateFrom = newest.addYears(-3).toString(Qt::ISODate);
        filter.dateTo = newest.addYears(-2).toString(Qt::ISODate);
        filter.customer = s.customer;
        break;
    case 8: filter.vehicle = s.vehicle; break;
    case 9: filter.freeText = s.rareCustomer; break;
    case 10: filter.freeText = s.nameEnding; break;
    case 11:
        filter.customer = s.customer;
        filter.customerPicked = true;
        break;
    case 12:
        filter.dateFrom = newest.addYears(-3).toString(Qt::ISODate);
        filter.dateTo = newest.addYears(-2).toString(Qt::ISODate);
        filter.customer = s.customer;
        filter.customerPicked = true;
        break;
    case 13: filter.freeText = QStringLiteral("无有"); break;
    default: break;
    }
    return filter;
}

// Labels indexed by the same argument, so their order must follow the cases of filterFor: fourteen
// names for 0 to 13.
const char *filterNames[] = {"none", "customer", "rare customer", "status 已签回", "free text",
                             "free text without match", "last 30 days", "old year + customer", "vehicle",
                             "free text: rare customer", "free text: common name ending", "customer picked",
                             "old year + customer picked", "free text, two characters without match"};

void firstRowsOfFilter(benchmark::State &state)
{
    // The query is built once; the loop times only handing it to the list model and reading its
    // row count.
    const BoundSql query = RegisterQuery::filter(filterFor(int(state.range(0))), database());
    state.SetLabel(filterNames[state.range(0)]);
    NoteListModel list(database());
    for (auto _ : state) {
        list.setQuery(query);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.counters["rows"] = list.rowCount();
}
BENCHMARK(firstRowsOfFilter)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);

void footerSums(benchmark::State &state)
{
    const BoundSql query = RegisterQuery::filter(filterFor(int(state.range(0))), database());
    state.SetLabel(filterNames[state.range(0)]);
    RegisterQuery::Totals totals;
    for (auto _ : state)
        benchmark::DoNotOptimize(totals = RegisterQuery::totals(database(), query));
    state.counters["notes"] = totals.notes;
}
BENCHMARK(footerSums)->Arg(0)->Arg(1)->Arg(11)->Arg(4)->Arg(13)->Arg(6)->Arg(3)->Unit(benchmark::kMillisecond);

// The footer as the register shows it: the time until the sums arrive, and (CPU) what the list's
// own thread spends meanwhile.
void footerSumsBeside(benchmark::State &state)
{
    const BoundSql query = RegisterQuery::filter(filterFor(int(state.range(0))), database());
    state.SetLabel(filterNames[state.range(0)]);
    RegisterSums sums(database());
    RegisterQuery::Totals totals;
    for (auto _ : state) {
        // request gives the totals at once when it has them; otherwise the iteration waits in a
        // local event loop for ready.
        if (const auto now = sums.request(query)) {
            totals = *now;
            continue;
        }
        QEventLoop loop;
        // The loop is the connection's context object, so the connection ends with the loop at the
        // end of the iteration instead of piling up.
        QObject::connect(&sums, &RegisterSums::ready, &loop, [&](const RegisterQuery::Totals &arrived) {
            totals = arrived;
            loop.quit();
        });
        loop.exec();
    }
    state.counters["notes"] = totals.notes;
}
BENCHMARK(footerSumsBeside)->Arg(0)->Arg(11)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void firstRowsOfProductSearch(benchmark::State &state)
{
    // Argument 0 searches for the sampled product code, 1 for a text no product has.
    const QString text = state.range(0) == 0 ? samples().product : QStringLiteral("没有的产品");
    state.SetLabel(state.range(0) == 0 ? "product code" : "no match");
    NoteListModel list(database());
    for (auto _ : state) {
        list.setQuery(RegisterQuery::productSearch(text, database()));
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.counters["rows"] = list.rowCount();
}
BENCHMARK(firstRowsOfProductSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void firstRowsOfCustomerNotesAndLatest(benchmark::State &state)
{
    // The query is fixed per argument: 0 the latest notes, 1 the sampled customer's notes.
    const BoundSql query = state.range(0) == 0 ? RegisterQuery::latest()
                                               : RegisterQuery::customerNotes(samples().customer);
    state.SetLabel(state.range(0) == 0 ? "latest 200" : "customer chosen in the tree");
    NoteListModel list(database());
    for (auto _ : state) {
        list.setQuery(query);
        benchmark::DoNotOptimize(list.rowCount());
    }
}
BENCHMARK(firstRowsOfCustomerNotesAndLatest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void voidAndReprint(benchmark::State &state)
{
    // Newest note with status 已打印; each iteration voids it and sets it back to 已打印, so every
    // iteration starts from the same state.
    const qint64 psid = Sql::scalar(database(), "SELECT MAX(psid) FROM shd WHERE 状态 = '已打印'").toLongLong();
    Register notes(database());
    for (auto _ : state) {
        notes.setStatus(psid, QStringLiteral("已作废"), QStringLiteral("管理"), QStringLiteral("Admin"));
        notes.setStatus(psid, QStringLiteral("已打印"), QStringLiteral("管理"), QStringLiteral("Admin"));
    }
}
BENCHMARK(voidAndReprint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
