// The customer search of the tree (Lnode) at bench scale: 20,000 customers, searched on every keystroke.
#include "BenchDatabase.h"

#include "core/masterdata/CustomerTree.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

QSqlDatabase benchDb()
{
    static QSqlDatabase db = Database::open(BenchDatabase::ensure(), QStringLiteral("bench-customers"));
    return db;
}

void BM_CustomerTreeBuild(benchmark::State &state)
{
    const QSqlDatabase db = benchDb();
    for (auto _ : state)
        benchmark::DoNotOptimize(CustomerTree::build(db));
}

void BM_CustomerSearch(benchmark::State &state, const QString &text)
{
    const QSqlDatabase db = benchDb();
    const QList<CustomerNode> tree = CustomerTree::build(db);
    bool found = false;
    for (auto _ : state) {
        const auto hit = CustomerTree::search(db, tree, text);
        found = hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["found"] = found ? 1 : 0;
}

} // namespace

BENCHMARK(BM_CustomerTreeBuild)->Unit(benchmark::kMillisecond);
// A name part, initials of plain characters (宏达), initials through a rarer character (鑫源),
// a text that only the last customers hold, and one that matches nothing (every row read).
BENCHMARK_CAPTURE(BM_CustomerSearch, name_part, QStringLiteral("宏达"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerSearch, pinyin, QStringLiteral("gzhd"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerSearch, pinyin_rare_character, QStringLiteral("gzxy"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerSearch, late_row, QStringLiteral("KH19999"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerSearch, no_match, QStringLiteral("不存在的客户"))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
