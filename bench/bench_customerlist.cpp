// The customer list (custForm) and the customer chooser at bench scale, 20,000 customers: opening
// the list, one search keystroke, and importing 5,000 new customers from a spreadsheet.
#include "BenchDatabase.h"

#include "core/db/PartyListSchema.h"
#include "core/io/SheetFileReader.h"
#include "core/io/XlsxWriter.h"
#include "core/masterdata/PartyChoiceModel.h"
#include "core/masterdata/PartyImport.h"
#include "core/masterdata/PartyTableModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Every benchmark here shares one connection to the kept generated folder itself, not a copy, so
// anything a benchmark adds must be removed again. The lambda runs once, on the first call, so the
// list's schema statements also run only once per process.
QSqlDatabase benchDb()
{
    static QSqlDatabase db = [] {
        QSqlDatabase opened = Database::open(BenchDatabase::ensure(), QStringLiteral("bench-customerlist"));
        // What the schema step brings to a file made before the list's indexes.
        for (const QString &statement : PartyListSchema::statements())
            Sql::exec(opened, statement);
        return opened;
    }();
    return db;
}

void BM_CustomerListOpen(benchmark::State &state)
{
    const QSqlDatabase db = benchDb();
    for (auto _ : state) {
        // The model is built and selected inside the loop, so its construction is timed along with
        // the first select.
        PartyTableModel model(db, PartyTableModel::Kind::Customers);
        model.select();
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_CustomerListKeystroke(benchmark::State &state, const QString &text)
{
    const QSqlDatabase db = benchDb();
    // Made and selected once outside the timing, so each iteration times only the new search text
    // and the select it triggers.
    PartyTableModel model(db, PartyTableModel::Kind::Customers);
    model.select();
    int rows = 0;
    for (auto _ : state) {
        model.setSearchText(text);
        model.select();
        rows = model.rowCount();
    }
    // The count comes from the last iteration: a no_match capture reports 0 and shows the
    // statement read everything for nothing.
    state.counters["rows"] = rows;
}

// The parts of a keystroke: the model's select alone, with the search already set.
void BM_CustomerListSelectOnly(benchmark::State &state, const QString &text)
{
    const QSqlDatabase db = benchDb();
    PartyTableModel model(db, PartyTableModel::Kind::Customers);
    // The search is set once, before the loop, so the timed select always runs with the same
    // filter.
    model.setSearchText(text);
    for (auto _ : state)
        model.select();
    state.counters["rows"] = model.rowCount();
}

// The parts of a keystroke: the list's statement alone, read to the end.
void BM_CustomerListStatementOnly(benchmark::State &state, const QString &text)
{
    const QSqlDatabase db = benchDb();
    PartyTableModel model(db, PartyTableModel::Kind::Customers);
    model.setSearchText(text);
    // The statement is taken from the model once, so the loop times only SQLite executing it and
    // the stepping through its rows.
    const QString statement = model.selectStatement();
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery query = Sql::exec(db, statement);
        rows = 0;
        // Counting stops at 256, so a search that matches 1,000 customers reports 256. The 257th
        // row is still fetched before the check ends the loop.
        while (query.next() && rows < 256)
            ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_CustomerChooserKeystroke(benchmark::State &state, const QString &text)
{
    const QSqlDatabase db = benchDb();
    // The chooser has no explicit select: setSearchText followed by rowCount is all a keystroke
    // costs here. The "all" capture passes an empty QString.
    PartyChoiceModel model(db, PartyChoiceModel::Kind::Customers);
    int rows = 0;
    for (auto _ : state) {
        model.setSearchText(text);
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

// 5,000 new customers read from an .xlsx through the helper process and imported; the rows are
// removed again between runs (not timed).
void BM_CustomerImport5000(benchmark::State &state)
{
    const QSqlDatabase db = benchDb();
    // The temporary folder and its sheet are removed when this function returns, after every
    // iteration has read the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("客户.xlsx"));
    {
        XlsxWriter writer(path, QStringLiteral("客户"));
        const QStringList head = {QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("送货地址"),
                                  QStringLiteral("联系人"),   QStringLiteral("联系电话"), QStringLiteral("手机"),
                                  QStringLiteral("传真"),     QStringLiteral("QQ"),       QStringLiteral("网址"),
                                  QStringLiteral("EMAIL"),    QStringLiteral("备注")};
        // Row 1 holds the headers. Columns are 1-based, so 客户编号 goes to column 1 and 备注 to column
        // 11.
        for (int c = 0; c < head.size(); ++c)
            writer.writeText(1, c + 1, head.at(c));
        for (int i = 1; i <= 5000; ++i) {
            // The codes are padded to five digits: i = 42 gives IMP00042, and i = 5000 gives
            // IMP05000.
            writer.writeText(i + 1, 1, QStringLiteral("IMP%1").arg(i, 5, 10, QLatin1Char('0')));
            writer.writeText(i + 1, 2, QStringLiteral("新进鑫源客户%1").arg(i));
            writer.writeText(i + 1, 3, QStringLiteral("广州市天河区第%1号").arg(i));
            writer.writeText(i + 1, 4, QStringLiteral("联系人%1").arg(i));
            // Column 6 is 手机 (head index 5). Row i gets 13800000000 + i, so i = 5000 gives
            // 13800005000. Column 5, 联系电话, stays empty.
            writer.writeNumber(i + 1, 6, 13800000000.0 + i);
        }
        writer.close();
    }
    // Taken once, before any import. The cleanup below deletes by psid > lastPsid, so it relies on
    // imported customers getting psid values above the largest present at the start.
    const int lastPsid = Sql::scalar(db, QStringLiteral("SELECT MAX(psid) FROM cust")).toInt();
    int added = 0;
    for (auto _ : state) {
        // The sheet is read inside the timing on every iteration, so the reading through the
        // helper process counts together with the import.
        PartyImport import(db, PartyImport::Kind::Customers, SheetFileReader::readBlocking(path, QStringLiteral("客户")));
        import.importAll();
        added = import.added();
        state.PauseTiming();
        // Removing the added rows returns the shared database to its 20,000 customers, so each
        // iteration imports into the same rows.
        Sql::exec(db, QStringLiteral("DELETE FROM cust WHERE psid > :p"), {{":p", lastPsid}});
        state.ResumeTiming();
    }
    state.counters["added"] = added;
}

} // namespace

BENCHMARK(BM_CustomerListOpen)->Unit(benchmark::kMillisecond);
// A name part, pinyin initials, a code only the last customers hold, and a text nobody has.
BENCHMARK_CAPTURE(BM_CustomerListKeystroke, name_part, QStringLiteral("宏达"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerListKeystroke, pinyin, QStringLiteral("gzhd"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerListKeystroke, late_code, QStringLiteral("KH19999"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerListKeystroke, no_match, QStringLiteral("不存在的客户"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerListSelectOnly, no_match, QStringLiteral("不存在的客户"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerListStatementOnly, no_match, QStringLiteral("不存在的客户"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerChooserKeystroke, all, QString())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerChooserKeystroke, pinyin, QStringLiteral("gzhd"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerChooserKeystroke, no_match, QStringLiteral("不存在的客户"))->Unit(benchmark::kMillisecond);
// Fixed at three iterations, because each one writes and then deletes 5,000 customers.
BENCHMARK(BM_CustomerImport5000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
