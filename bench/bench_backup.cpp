// Backup of the benchmark database (100,000 products, 20,000 customers, 200,000 notes): SQLite's
// online copy, then quick_check and the row counts of the copy, then the rename over the last one.
// Compare its MB/s with a plain `cp` of the same file, measured outside the benchmark.
#include "BenchDatabase.h"

#include "core/maintenance/Backup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

const QString work = QDir::tempPath() + QStringLiteral("/qinghe-bench-backup");

QSqlDatabase benchDb()
{
    // A copy, because every backup writes its bktime row into the source.
    static const QString folder = BenchDatabase::copyTo(work + QStringLiteral("/program"));
    static QSqlDatabase db = Database::open(folder, QStringLiteral("bench-backup"));
    return db;
}

void BM_BackupVerified(benchmark::State &state)
{
    const QSqlDatabase db = benchDb();
    const QString target = work + QStringLiteral("/target");
    QDir().mkpath(target);
    const qint64 bytes = QFileInfo(db.databaseName()).size();
    Backup::Options options;
    options.pagesPerStep = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Backup::backupTo(db, target, options));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = double(bytes) / 1e6;
}

} // namespace

// Pages per step: the default, and the whole file in one step (no pause for other connections).
BENCHMARK(BM_BackupVerified)->Arg(4096)->Arg(1 << 30)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Database::close(QStringLiteral("bench-backup"));
    return 0;
}
