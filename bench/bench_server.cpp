// The server option beside the embedded file, in one run: posting a 50-line note, quick-input lookups
// and register filters, each on the file (/0) and on a PostgreSQL server (/1) holding the same generated
// rows (200,000 notes; a million with QINGHE_BENCH_SCALE=large).
// QINGHE_BENCH_PG names the server database, postgresql://host:port/dbname?user=name; an empty database
// there is filled once with the same rows as the file (several minutes). Posting adds notes to it.
#include "BenchDatabase.h"
#include "PostingBench.h"

#include "core/common/CoreError.h"
#include "core/delivery/NoteListModel.h"
#include "core/delivery/QuickInput.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

QSqlDatabase fileDb()
{
    static QSqlDatabase db = [] {
        QSqlDatabase opened = Database::open(BenchDatabase::copyTo(BenchDatabase::workFolder(QStringLiteral("server-file"))),
                                             QStringLiteral("bench-file"));
        ProductSearch::ensureIndex(opened);
        return opened;
    }();
    return db;
}

QSqlDatabase openServerDb()
{
    const QString url = qEnvironmentVariable("QINGHE_BENCH_PG");
    if (url.isEmpty())
        return {};
    QSqlDatabase db = Database::openServer(ServerChoice::fromUrl(url), {}, QStringLiteral("bench-server"));
    const int notes = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toInt();
    const int wanted = BenchDatabase::scale().notes;
    if (notes == 0) {
        std::fprintf(stderr, "Filling the server database with %d notes...\n", wanted);
        QElapsedTimer timer;
        timer.start();
        SampleData::generate(db, BenchDatabase::scale());
        Sql::exec(db, QStringLiteral("ANALYZE"));
        std::fprintf(stderr, "filled in %.1f s\n", timer.elapsed() / 1000.0);
    } else if (notes < wanted) {
        throw CoreError(QStringLiteral("the server database holds %1 notes, not the %2 generated ones").arg(notes).arg(wanted));
    }
    return db;
}

QSqlDatabase serverDb()
{
    static QSqlDatabase db = openServerDb();
    return db;
}

// The engine of the case's argument, or nullopt (and the case skipped) without a server.
std::optional<QSqlDatabase> engine(benchmark::State &state)
{
    state.SetLabel(state.range(0) ? "server" : "file");
    if (state.range(0) == 0)
        return fileDb();
    const QSqlDatabase db = serverDb();
    if (!db.isValid()) {
        state.SkipWithError("QINGHE_BENCH_PG is not set");
        return std::nullopt;
    }
    return db;
}

void BM_Posting50Lines_Print(benchmark::State &state)
{
    if (const auto db = engine(state))
        PostingBench::run(state, *db, true);
}

void lookup(benchmark::State &state, const QString &text)
{
    const auto db = engine(state);
    if (!db)
        return;
    const QString level = PostingBench::someCustomer(*db).level;
    for (auto _ : state)
        benchmark::DoNotOptimize(QuickInput::find(*db, text, level, 2));
}
void BM_QuickInputLookup_Code(benchmark::State &state) { lookup(state, QStringLiteral("SP054321")); }
void BM_QuickInputLookup_Pinyin(benchmark::State &state) { lookup(state, QStringLiteral("bxgls")); }

// The register's first rows for a customer picked in the tree, and for two characters of a name typed
// as free text.
void registerFirstRows(benchmark::State &state, bool freeText)
{
    const auto db = engine(state);
    if (!db)
        return;
    const QString customer = Sql::scalar(*db, QStringLiteral("SELECT 客户名称 FROM shd WHERE 送货单号 = "
                                                             "(SELECT MIN(送货单号) FROM shd WHERE 客户名称 LIKE '%上海%')")).toString();
    RegisterFilter filter;
    if (freeText) {
        filter.freeText = customer.left(2);
    } else {
        filter.customer = customer;
        filter.customerPicked = true;
    }
    const BoundSql query = RegisterQuery::filter(filter, *db);
    NoteListModel list(*db);
    for (auto _ : state) {
        list.setQuery(query);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.counters["rows"] = list.rowCount();
}
void BM_RegisterCustomerPicked(benchmark::State &state) { registerFirstRows(state, false); }
void BM_RegisterFreeText(benchmark::State &state) { registerFirstRows(state, true); }

} // namespace

BENCHMARK(BM_Posting50Lines_Print)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickInputLookup_Code)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickInputLookup_Pinyin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterCustomerPicked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterFreeText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const CoreError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.userMessage()));
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
