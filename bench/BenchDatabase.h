#pragma once

// The benchmark database: 100,000 products, 20,000 customers, 200,000 stored notes over three years,
// or with QINGHE_BENCH_SCALE=large a firm's tenth year, 1,000,000 notes over ten years (about 1.3 GB).
// Generated once into a folder kept between runs (QINGHE_BENCH_DIR, default
// /tmp/qinghe-bench-v<schema> or /tmp/qinghe-bench-large-v<schema>).
// A benchmark that changes data works on a copy (copyTo) so every run starts from the same rows.

#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "core/db/Sql.h"
#include "core/delivery/RegisterQuery.h"
#include "core/masterdata/ProductSearch.h"
#include "core/sample/SampleData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace BenchDatabase {

inline bool large()
{
    const QString scale = qEnvironmentVariable("QINGHE_BENCH_SCALE");
    if (!scale.isEmpty() && scale != QLatin1String("large") && scale != QLatin1String("bench")) {
        std::fprintf(stderr, "QINGHE_BENCH_SCALE is bench (default) or large, not %s\n", qPrintable(scale));
        std::exit(2);
    }
    return scale == QLatin1String("large");
}

inline SampleData::Scale scale()
{
    return large() ? SampleData::Scale::large() : SampleData::Scale::bench();
}

inline QString folder()
{
    const QString fromEnv = qEnvironmentVariable("QINGHE_BENCH_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir::tempPath() + (large() ? QStringLiteral("/qinghe-bench-large-v%1") : QStringLiteral("/qinghe-bench-v%1"))
                                  .arg(Schema::version);
}

// A working copy's folder of this run alone (other runs, of other scales or builds, may go on beside
// it), removed when the run ends.
inline QString workFolder(const QString &name)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/qinghe-bench-") + name
                        + (large() ? QStringLiteral("-large") : QString())
                        + QStringLiteral("-%1").arg(QCoreApplication::applicationPid());
    static QStringList made;
    if (made.isEmpty())
        std::atexit([] {
            for (const QString &folder : std::as_const(made))
                QDir(folder).removeRecursively();
        });
    made << dir;
    return dir;
}

// The default folder of an older schema version's database of the same scale, when one was generated.
inline QString olderFolder()
{
    for (int version = Schema::version - 1; version >= 1; --version) {
        const QString dir = QDir::tempPath()
                            + (large() ? QStringLiteral("/qinghe-bench-large-v%1") : QStringLiteral("/qinghe-bench-v%1"))
                                  .arg(version);
        if (QFile::exists(dir + QStringLiteral("/generated.ok")))
            return dir;
    }
    return {};
}

// Makes sure the generated database exists; returns its program folder. A database of an older
// schema version is upgraded rather than generated again (the same rows, and the upgrade's time shown).
inline QString ensure()
{
    const QString dir = folder();
    const QString done = dir + QStringLiteral("/generated.ok");
    if (!QFile::exists(done)) {
        QDir(dir).removeRecursively();
        const QString older = olderFolder();
        QElapsedTimer timer;
        timer.start();
        {
            QSqlDatabase db;
            if (!older.isEmpty()) {
                std::fprintf(stderr, "Upgrading a copy of %s into %s...\n", qPrintable(older), qPrintable(dir));
                QDir().mkpath(dir);
                QFile::copy(Database::filePath(older), Database::filePath(dir));
                timer.restart();
                db = Database::open(dir, QStringLiteral("bench-generate"));
                std::fprintf(stderr, "upgraded in %.1f s\n", timer.elapsed() / 1000.0);
            } else {
                std::fprintf(stderr, "Generating the benchmark database in %s (%s)...\n", qPrintable(dir),
                             large() ? "several minutes" : "about half a minute");
                db = Database::open(dir, QStringLiteral("bench-generate"));
                SampleData::generate(db, scale());
            }
            // The substring indexes the register and the quick input build on first use, built once here.
            timer.restart();
            RegisterQuery::ensureIndexes(db);
            ProductSearch::ensureIndex(db);
            // Merged as they end up after a while of use; fresh from a rebuild, the first notes posted
            // would pay for merging them and the figures would depend on the order of the benchmarks.
            for (const char *index : {"shd_search", "shdsp_search", "sp_search"})
                Sql::exec(db, QStringLiteral("INSERT INTO %1 (%1) VALUES ('optimize')").arg(QLatin1String(index)));
            std::fprintf(stderr, "search indexes built in %.1f s\n", timer.elapsed() / 1000.0);
            Sql::exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            Sql::exec(db, QStringLiteral("ANALYZE"));
        }
        Database::close(QStringLiteral("bench-generate"));
        QFile marker(done);
        marker.open(QIODevice::WriteOnly);
    }
    return dir;
}

// A fresh copy of the generated database in target (replaced when present); returns target.
inline QString copyTo(const QString &target)
{
    const QString source = ensure();
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    QFile::copy(Database::filePath(source), Database::filePath(target));
    return target;
}

} // namespace BenchDatabase
