// Quick input and posting on the benchmark database (100,000 products, 20,000 customers, 200,000 or
// with QINGHE_BENCH_SCALE=large a million notes).
#include "BenchDatabase.h"
#include "PostingBench.h"

#include "core/delivery/NoteNumber.h"
#include "core/delivery/Posting.h"
#include "core/delivery/QuickInput.h"
#include "core/delivery/WorkingLines.h"
#include "core/masterdata/ProductSearch.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <sqlite3.h>
#include <benchmark/benchmark.h>

namespace {

using namespace PostingBench;

QSqlDatabase benchDb()
{
    static const QString folder = BenchDatabase::copyTo(BenchDatabase::workFolder(QStringLiteral("posting")));
    static QSqlDatabase db = [] {
        QSqlDatabase opened = Database::open(folder, QStringLiteral("bench-posting"));
        ProductSearch::ensureIndex(opened);
        return opened;
    }();
    return db;
}

void lookup(benchmark::State &state, const QString &text)
{
    const QSqlDatabase db = benchDb();
    const QString level = someCustomer(db).level;
    for (auto _ : state)
        benchmark::DoNotOptimize(QuickInput::find(db, text, level, 2));
}

// A code, a barcode, pinyin initials shared by many products, and text that matches nothing.
void BM_QuickInputLookup_Code(benchmark::State &state) { lookup(state, QStringLiteral("SP054321")); }
void BM_QuickInputLookup_Barcode(benchmark::State &state) { lookup(state, QStringLiteral("6900000543214")); }
void BM_QuickInputLookup_Pinyin(benchmark::State &state) { lookup(state, QStringLiteral("bxgls")); }
void BM_QuickInputLookup_NoMatch(benchmark::State &state) { lookup(state, QStringLiteral("不存在的商品")); }
// Two characters are too short for the index: the worst case reads every product.
void BM_QuickInputLookup_ShortNoMatch(benchmark::State &state) { lookup(state, QStringLiteral("无有")); }
// The same with letters, which every pinyin column is tested against.
void BM_QuickInputLookup_ShortLettersNoMatch(benchmark::State &state) { lookup(state, QStringLiteral("vv")); }

// The whole quick input as the clerk feels it: lookup plus the new or increased line.
void BM_QuickInputAdd(benchmark::State &state)
{
    const QSqlDatabase db = benchDb();
    const Customer c = someCustomer(db);
    QRandomGenerator rng(1);
    for (auto _ : state) {
        const QString code = QStringLiteral("SP%1").arg(1 + rng.bounded(100000), 6, 10, QLatin1Char('0'));
        benchmark::DoNotOptimize(QuickInput::add(db, {c.name, c.psid, c.level, code, QStringLiteral("2")}));
    }
    WorkingLines::removeAll(db, {c.name, QVariant(), QString()});
}

// Fifty working lines, then print-posting or saving.
void posting(benchmark::State &state, bool print)
{
    PostingBench::run(state, benchDb(), print);
}

void BM_Posting50Lines_Print(benchmark::State &state) { posting(state, true); }
void BM_Posting50Lines_Save(benchmark::State &state) { posting(state, false); }

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant native = db.driver()->handle();
    return native.isValid() && qstrcmp(native.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(native.constData())
                                                                            : nullptr;
}

// Every statement the program hands SQLite, with its values in place; statements run by triggers
// are SQLite's own work and come again on replay.
int traced(unsigned, void *context, void *statement, void *text)
{
    if (qstrncmp(static_cast<const char *>(text), "--", 2) == 0)
        return 0;
    char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    static_cast<QList<QByteArray> *>(context)->append(QByteArray(expanded));
    sqlite3_free(expanded);
    return 0;
}

// The same posting against SQLite alone: the statements one print-posting ran, traced with their
// values and replayed through SQLite's own API (prepared, stepped to the end, finalized) on the same
// connection, settings and rows. The ratio of the posting to this is what our code costs around SQLite.
void BM_Posting50Lines_RawReplay(benchmark::State &state)
{
    const QSqlDatabase db = benchDb();
    const Customer c = someCustomer(db);
    sqlite3 *handle = handleOf(db);
    QList<QByteArray> statements;
    fillLines(db, c, 2);
    Posting::Request r = requestFor(db, c);
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traced, &statements);
    Posting::Result result = Posting::print(db, r);
    while (result.outcome == Posting::Outcome::NumberTaken) {
        r.shownNumber = NoteNumber::nextShown(db)->number;
        statements.clear();
        result = Posting::print(db, r);
    }
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    if (result.outcome != Posting::Outcome::Done) {
        state.SkipWithError(qPrintable(result.message));
        return;
    }
    // Each replay stores its note under a number of its own, as each posting does: the kept totals of a
    // note read its lines by number, and a number growing more lines every run would time that instead.
    const QByteArray number = "'" + result.number.toUtf8() + "'";
    for (auto _ : state) {
        state.PauseTiming();
        fillLines(db, c, 2);
        const QByteArray runNumber = "'" + NoteNumber::nextShown(db)->number.toUtf8() + "'";
        QList<QByteArray> replayed = statements;
        for (QByteArray &sql : replayed)
            sql.replace(number, runNumber);
        Database::copyLogIntoFile(db);
        state.ResumeTiming();
        for (const QByteArray &sql : std::as_const(replayed)) {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(handle));
                return;
            }
            while (sqlite3_step(statement) == SQLITE_ROW) {
            }
            sqlite3_finalize(statement);
        }
    }
    state.counters["statements"] = statements.size();
}

} // namespace

BENCHMARK(BM_QuickInputLookup_Code)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickInputLookup_Barcode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickInputLookup_Pinyin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickInputLookup_NoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickInputLookup_ShortNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickInputLookup_ShortLettersNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickInputAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Posting50Lines_Print)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Posting50Lines_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Posting50Lines_RawReplay)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
