// Goods receipts on 100,000 products: approving a 200-line receipt (190 known products, 10 new),
// and reversing it.
#include "BenchDatabase.h"

#include "core/common/Rights.h"
#include "core/db/Database.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/orders/Documents.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

const QString receiptNumber = QStringLiteral("B00001");

QSqlDatabase openDatabase()
{
    QSqlDatabase db = Database::open(BenchDatabase::copyTo(QDir::tempPath() + QStringLiteral("/qinghe-bench-receipts")),
                                     QStringLiteral("bench-receipts"));
    TransactionGuard guard(db);
    Sql::exec(db, QStringLiteral("INSERT INTO cginM (订单号, 供应商名称) VALUES (:no, '江南机械')"), {{":no", receiptNumber}});
    // Known products spread over the whole table, then ten codes no product has.
    Sql::exec(db, QStringLiteral("INSERT INTO cginD (订单号, 产品编号, 产品名称, 单位, 数量, 单价) "
                                 "SELECT :no, 商品编号, 名称, 单位, 3, 1.25 FROM sp WHERE 编号 % 500 = 7 ORDER BY 编号 LIMIT 190"),
              {{":no", receiptNumber}});
    for (int i = 1; i <= 10; ++i)
        Sql::exec(db, QStringLiteral("INSERT INTO cginD (订单号, 产品编号, 产品名称, 单位, 数量, 单价) VALUES (:no, :bh, '新品', '个', 2, 4)"),
                  {{":no", receiptNumber}, {":bh", QStringLiteral("BENCH-NEW-%1").arg(i)}});
    guard.commit();
    return db;
}

QSqlDatabase &database()
{
    static QSqlDatabase db = openDatabase();
    return db;
}

// "审核" of the receipt; the reversal between runs is not timed. The first run creates the ten new
// products, later runs find them.
void approveReceipt(benchmark::State &state)
{
    Documents receipts(database(), DocumentTables::goodsReceipts());
    for (auto _ : state) {
        receipts.approve(receiptNumber);
        state.PauseTiming();
        receipts.withdrawApproval(receiptNumber, Rights::admin);
        state.ResumeTiming();
    }
    state.counters["lines"] = Sql::scalar(database(), QStringLiteral("SELECT COUNT(*) FROM cginD WHERE 订单号 = :no"),
                                          {{":no", receiptNumber}}).toInt();
    state.counters["products"] = Sql::scalar(database(), QStringLiteral("SELECT COUNT(*) FROM sp")).toInt();
}
BENCHMARK(approveReceipt)->Unit(benchmark::kMillisecond);

// "取消审核" of the approved receipt; the approval between runs is not timed.
void withdrawReceipt(benchmark::State &state)
{
    Documents receipts(database(), DocumentTables::goodsReceipts());
    for (auto _ : state) {
        state.PauseTiming();
        receipts.approve(receiptNumber);
        state.ResumeTiming();
        receipts.withdrawApproval(receiptNumber, Rights::admin);
    }
}
BENCHMARK(withdrawReceipt)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
