#pragma once

// The benchmark database: 100,000 products, 20,000 customers, 200,000 stored notes, generated
// once into a folder kept between runs (QINGHE_BENCH_DIR, default /tmp/qinghe-bench-v<schema>).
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

namespace BenchDatabase {

inline QString folder()
{
    const QString fromEnv = qEnvironmentVariable("QINGHE_BENCH_DIR");
    return fromEnv.isEmpty() ? QDir::tempPath() + QStringLiteral("/qinghe-bench-v%1").arg(Schema::version) : fromEnv;
}

// Makes sure the generated database exists; returns its program folder.
inline QString ensure()
{
    const QString dir = folder();
    const QString done = dir + QStringLiteral("/generated.ok");
    if (!QFile::exists(done)) {
        QDir(dir).removeRecursively();
        std::fprintf(stderr, "Generating the benchmark database in %s (about half a minute)...\n", qPrintable(dir));
        {
            QSqlDatabase db = Database::open(dir, QStringLiteral("bench-generate"));
            SampleData::generate(db, SampleData::Scale::bench());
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
