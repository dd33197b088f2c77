// "系统初始化" on the benchmark database (100,000 products, 20,000 customers, 200,000 notes): the
// verified copy first, then one transaction that empties the business tables (their search indexes
// follow through triggers). Each run starts from a fresh copy, made outside the timing.
#include "BenchDatabase.h"

#include "core/maintenance/SystemInitialisation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

const QString work = QDir::tempPath() + QStringLiteral("/qinghe-bench-initialisation");

void BM_SystemInitialisation(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Database::close(QStringLiteral("bench-init"));
        const QString folder = BenchDatabase::copyTo(work + QStringLiteral("/program"));
        QDir(folder + QStringLiteral("/数据备份")).removeRecursively();
        const QSqlDatabase db = Database::open(folder, QStringLiteral("bench-init"));
        state.counters["MB"] = double(QFileInfo(db.databaseName()).size()) / 1e6;
        state.ResumeTiming();
        benchmark::DoNotOptimize(SystemInitialisation::run(db, folder));
    }
    Database::close(QStringLiteral("bench-init"));
}

} // namespace

BENCHMARK(BM_SystemInitialisation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(work).removeRecursively();
    return 0;
}
