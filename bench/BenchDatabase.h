#pragma once

// The benchmark database: 100,000 products, 20,000 customers, 200,000 stored notes over three years,
// or with QINGHE_BENCH_SCALE=large a firm's tenth year, 1,000,000 notes over ten years (about 1.3 GB).
// Generated once into a folder kept between runs (QINGHE_BENCH_DIR, default
// /tmp/qinghe-bench-v<schema> or /tmp/qinghe-bench-large-v<schema>).
// A benchmark that changes data works on a copy (copyTo) so every run starts from the same rows.

#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "core/db/Sql.h"
#include "core/sample/SampleData.h"

#include <QDir>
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

// Working copies of different scales never overwrite each other.
inline QString workFolder(const QString &name)
{
    return QDir::tempPath() + QStringLiteral("/qinghe-bench-") + name + (large() ? QStringLiteral("-large") : QString());
}

// Makes sure the generated database exists; returns its program folder.
inline QString ensure()
{
    const QString dir = folder();
    const QString done = dir + QStringLiteral("/generated.ok");
    if (!QFile::exists(done)) {
        QDir(dir).removeRecursively();
        std::fprintf(stderr, "Generating the benchmark database in %s (%s)...\n", qPrintable(dir),
                     large() ? "several minutes" : "about half a minute");
        {
            QSqlDatabase db = Database::open(dir, QStringLiteral("bench-generate"));
            SampleData::generate(db, scale());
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
