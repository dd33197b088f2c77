// Product import, export and list figures at bench scale: a 20,000-row sheet read through the
// helper process and imported; 100,000 products exported; the product list opened and searched.
#include "BenchDatabase.h"

#include "core/db/Database.h"
#include "core/io/SheetExport.h"
#include "core/io/SheetFileReader.h"
#include "core/io/XlsxWriter.h"
#include "core/db/TrigramIndex.h"
#include "core/masterdata/ProductImport.h"
#include "core/masterdata/ProductSearch.h"
#include "core/masterdata/ProductTableModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Rows in the generated sheet; also the count each import must add and the rows counter, so the
// committed .xls has to hold as many rows.
constexpr int SheetRows = 20000;

// Twenty titles for row 1; title c goes to column c + 1, so the data columns 1 to 20 written below
// follow this order.
const QStringList sheetTitles = {
    QStringLiteral("产品编号"), QStringLiteral("产品名称"), QStringLiteral("规格型号"), QStringLiteral("单位"),
    QStringLiteral("进价"), QStringLiteral("特价进价"), QStringLiteral("售价1"), QStringLiteral("售价2"),
    QStringLiteral("售价3"), QStringLiteral("售价4"), QStringLiteral("售价5"), QStringLiteral("售价6"),
    QStringLiteral("售价7"), QStringLiteral("售价8"), QStringLiteral("售价9"), QStringLiteral("售价10"),
    QStringLiteral("折扣"), QStringLiteral("库存"), QStringLiteral("库存下限"), QStringLiteral("库存上限")};

// Fixed folder under the temp path, created if missing; files made in it stay between runs, so
// each sheet is generated only once.
QString benchFolder()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/qinghe-bench-products");
    QDir().mkpath(dir);
    return dir;
}

// 产品.xlsx with 20,000 product rows, written once with libxlsxwriter.
QString xlsxSheet()
{
    // An existing file is returned as it is, so a change to the rows below only takes effect once
    // the cached 产品.xlsx is deleted.
    const QString path = benchFolder() + QStringLiteral("/产品.xlsx");
    if (QFileInfo::exists(path))
        return path;
    XlsxWriter writer(path, QStringLiteral("产品"));
    for (int c = 0; c < sheetTitles.size(); ++c)
        writer.writeText(1, c + 1, sheetTitles.at(c));
    for (int r = 0; r < SheetRows; ++r) {
        // Row 1 holds the titles, so data row r lands on sheet row r + 2; for r = 0 that is row 2
        // with barcode 6900000000000, name 测试产品0号 and spec 100ml, and specs repeat every 900 rows.
        const int row = r + 2;
        writer.writeNumber(row, 1, 6900000000000.0 + r); // barcodes as numbers, as users type them
        writer.writeText(row, 2, QStringLiteral("测试产品%1号").arg(r));
        writer.writeText(row, 3, QStringLiteral("%1ml").arg(100 + r % 900));
        writer.writeText(row, 4, QStringLiteral("瓶"));
        // Columns 5 to 16 are the twelve price columns, each 1.5 + (r % 100) × 0.25 + c; for r =
        // 3, column 5 holds 7.25 and column 16 holds 18.25, and prices repeat every 100 rows.
        for (int c = 5; c <= 16; ++c)
            writer.writeNumber(row, c, 1.5 + (r % 100) * 0.25 + c);
        writer.writeNumber(row, 17, 100);
        // Stock cycles from 0 to 499 against a lower limit of 10, so rows with r % 500 below 10
        // start under the limit.
        writer.writeNumber(row, 18, r % 500);
        writer.writeNumber(row, 19, 10);
        writer.writeNumber(row, 20, 1000);
    }
    writer.close();
    return path;
}

// The same rows as .xls, converted once by LibreOffice Calc and committed xz-compressed (4.5 MB
// unpacked); unpacked here on first use. Without xz the .xls figures are skipped.
QString xlsSheet()
{
    const QString path = benchFolder() + QStringLiteral("/产品.xls");
    if (QFileInfo::exists(path))
        return path;
    // xz -dc writes the unpacked file to standard output, which goes straight into the target
    // path.
    QProcess xz;
    xz.setStandardOutputFile(path);
    xz.start(QStringLiteral("xz"), {QStringLiteral("-dc"), QStringLiteral(QINGHE_SOURCE_DIR "/bench/data/产品.xls.xz")});
    // Waits up to 60 s; a timeout, a missing xz or a non-zero exit removes any partial output and
    // returns an empty path, which readSheet and importSheet turn into a skipped case.
    if (!xz.waitForFinished(60000) || xz.exitCode() != 0) {
        QFile::remove(path);
        return {};
    }
    return path;
}

void readSheet(benchmark::State &state, const QString &path)
{
    if (path.isEmpty()) {
        state.SkipWithError("sheet file missing");
        return;
    }
    // Each iteration reads the whole 产品 sheet again; DoNotOptimize on the row count keeps the read
    // from being dropped.
    for (auto _ : state) {
        const SheetTable table = SheetFileReader::readBlocking(path, QStringLiteral("产品"));
        benchmark::DoNotOptimize(table.rows.size());
    }
    state.counters["rows"] = SheetRows;
}

void importSheet(benchmark::State &state, const QString &path)
{
    if (path.isEmpty()) {
        state.SkipWithError("sheet file missing");
        return;
    }
    // Numbers the iterations so each opens its database under a new connection name:
    // bench-import-0, bench-import-1 and so on.
    int run = 0;
    for (auto _ : state) {
        // Untimed setup: an empty database in a fresh temporary folder, so every import adds all
        // rows instead of finding those of the run before.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString connection = QStringLiteral("bench-import-%1").arg(run++);
        QSqlDatabase db = Database::open(dir.path(), connection);
        state.ResumeTiming();
        {
            // The timed part covers reading the sheet as well as importing it; the block ends the
            // import before the connection is closed below.
            ProductImport import(db, SheetFileReader::readBlocking(path, QStringLiteral("产品")));
            import.importAll();
            // Any count other than SheetRows marks the case as an error instead of reporting a
            // figure.
            if (import.added() != SheetRows)
                state.SkipWithError("not every row was imported");
        }
        state.PauseTiming();
        // The local handle is released before Database::close so no copy of the connection is
        // still held when it is removed.
        db = QSqlDatabase();
        Database::close(connection);
        state.ResumeTiming();
    }
    state.counters["rows"] = SheetRows;
}

void BM_ReadXlsx20k(benchmark::State &state) { readSheet(state, xlsxSheet()); }
void BM_ReadXls20k(benchmark::State &state) { readSheet(state, xlsSheet()); }
void BM_ImportXlsx20k(benchmark::State &state) { importSheet(state, xlsxSheet()); }
void BM_ImportXls20k(benchmark::State &state) { importSheet(state, xlsSheet()); }

QSqlDatabase benchDb()
{
    // Opened once on the first call and shared by the export, list and search cases.
    static QSqlDatabase db = Database::open(BenchDatabase::ensure(), QStringLiteral("bench-products"));
    return db;
}

void BM_Export100kProducts(benchmark::State &state)
{
    // This first query only serves to look up column indexes by name; a name missing from sp gets
    // index -1.
    QSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT * FROM sp ORDER BY 商品编号"), benchDb());
    QList<SheetExport::Column> columns;
    for (const char *field : {"商品编号", "名称", "规格型号", "单位", "进价", "特价进价", "售价", "售价2", "售价3", "折扣",
                              "库存", "库存下限", "库存上限", "颜色", "类别", "产地"})
        columns.append({model.record().indexOf(QString::fromUtf8(field)), QString::fromUtf8(field)});
    const QString path = benchFolder() + QStringLiteral("/export.xlsx");
    int rows = 0;
    for (auto _ : state) {
        model.setQuery(QStringLiteral("SELECT * FROM sp ORDER BY 商品编号"), benchDb()); // re-run, as the screen does
        // Keeps the row count SheetExport::write returns; both counters below describe the last
        // iteration's file, its size in units of 10^6 bytes.
        rows = SheetExport::write(path, SheetExportLayout::plainList(false), &model, columns);
    }
    state.counters["rows"] = rows;
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}

// A fresh model per iteration, so the timing covers building it and the first select with no
// search text, without fetching further rows.
void BM_ProductListOpen(benchmark::State &state)
{
    for (auto _ : state) {
        ProductTableModel model(benchDb());
        model.setSearchText({});
        model.select();
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_ProductListFetchAll(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        ProductTableModel model(benchDb());
        model.setSearchText({});
        model.select();
        // Fetches until the model reports nothing more, so rows ends as the full count the list
        // can show.
        while (model.canFetchMore())
            model.fetchMore();
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_ProductSearch(benchmark::State &state, const QString &text)
{
    // One model for all iterations, so only setting the search text and the select are timed; the
    // captured texts are a short digit string, a name no product has and the pinyin case.
    ProductTableModel model(benchDb());
    for (auto _ : state) {
        model.setSearchText(text);
        model.select();
        benchmark::DoNotOptimize(model.rowCount());
    }
}

// The one-time step of a version-1 file at bench scale on opening: 拼音首字母 for 100,000 products and
// 20,000 customers, and the product index, made over five columns then, rebuilt by the upgrade
// (index_ms: what is left for the first quick input, nothing).
void BM_UpgradeReadingInitials(benchmark::State &state)
{
    double upgradeMs = 0;
    double indexMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed: a fresh copy of the bench database is turned back into a version-1 file before
        // each measured open.
        const QString folder = BenchDatabase::copyTo(benchFolder() + QStringLiteral("/upgrade"));
        {
            QSqlDatabase db = Database::open(folder, QStringLiteral("bench-upgrade-prepare"));
            // The index of this version covers the column a version-1 file lacks.
            for (const char *suffix : {"_insert", "_delete", "_update"})
                Sql::exec(db, QStringLiteral("DROP TRIGGER sp_search%1").arg(QLatin1String(suffix)));
            Sql::exec(db, QStringLiteral("DROP TABLE sp_search"));
            for (const char *table : {"cust", "sp", "gys"})
                Sql::exec(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN 拼音首字母").arg(QString::fromUtf8(table)));
            // Rebuilds the index as a version-1 file held it, over five columns without 拼音首字母.
            TrigramIndex(QStringLiteral("sp_search"), QStringLiteral("sp"), QStringLiteral("编号"),
                         {QStringLiteral("商品编号"), QStringLiteral("条码"), QStringLiteral("名称"), QStringLiteral("拼音码"),
                          QStringLiteral("五笔码")})
                .ensure(db);
            // user_version 1 is what makes the timed open below run the upgrade.
            Sql::exec(db, QStringLiteral("PRAGMA user_version = 1"));
            db = QSqlDatabase();
            Database::close(QStringLiteral("bench-upgrade-prepare"));
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        // upgrade_ms covers Database::open alone and index_ms the ensureIndex after it,
        // nanoseconds turned into milliseconds; only the last iteration's values reach the
        // counters.
        QSqlDatabase db = Database::open(folder, QStringLiteral("bench-upgrade"));
        upgradeMs = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        ProductSearch::ensureIndex(db);
        indexMs = double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        db = QSqlDatabase();
        Database::close(QStringLiteral("bench-upgrade"));
        state.ResumeTiming();
    }
    state.counters["upgrade_ms"] = upgradeMs;
    state.counters["index_ms"] = indexMs;
}

} // namespace

// Slow cases run a fixed number of iterations; the sheet cases use real time because the reading
// happens in a child process.
BENCHMARK(BM_ReadXlsx20k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReadXls20k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportXlsx20k)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImportXls20k)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Export100kProducts)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ProductListOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductListFetchAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ProductSearch, common_text, QStringLiteral("12"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, rare_text, QStringLiteral("不存在的名字"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, pinyin, QStringLiteral("bxgls"))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpgradeReadingInitials)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the sheet reader runs as a child process with an event loop
    benchmark::Initialize(&argc, argv);
    // Initialize takes the --benchmark_ flags out of argv; RunSpecifiedBenchmarks then runs the
    // cases matched by --benchmark_filter, all by default.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
