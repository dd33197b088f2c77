// Sales orders on 20,000 orders and 100,000 products: opening the order list, opening the product
// picker, confirming 50 ticked products, and the order picker of a customer.
#include "BenchDatabase.h"

#include "core/db/Database.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/WorkingLines.h"
#include "core/orders/DocumentLinesModel.h"
#include "core/orders/DocumentListModel.h"
#include "core/orders/OrderPicker.h"
#include "core/orders/PickerModel.h"
#include "core/orders/ProductPicker.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

// The order count the list and picker benchmarks run against; openDatabase tops the copy up to it.
const int wantedOrders = 20000;

QSqlDatabase openDatabase()
{
    // The orders are added to a copy in a fixed temp folder, never to the kept database. copyTo
    // replaces that copy whenever a process first opens it.
    QSqlDatabase db = Database::open(BenchDatabase::copyTo(QDir::tempPath() + QStringLiteral("/qinghe-bench-orders")),
                                     QStringLiteral("bench-orders"));
    // The generated data holds half the orders wanted: the second half repeats the first under new numbers.
    const int have = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM xdm")).toInt();
    // Example: with have = 10,000 and orders numbered 1 to 10,000, :n is 10,000 and :off is
    // 10,000. Order 000001 is copied as printf('%06d', 10001) = 010001. Lines and headers are
    // inserted in one transaction. When have already reaches 20,000, nothing is added.
    if (have < wantedOrders) {
        TransactionGuard guard(db);
        const int offset = Sql::scalar(db, QStringLiteral("SELECT MAX(CAST(订单号 AS INTEGER)) FROM xdm")).toInt();
        Sql::exec(db, QStringLiteral("INSERT INTO xdd (订单号, 产品编号, 产品名称, 规格, 单位, 数量, 单价, 金额, 送货数量, 剩余数量) "
                                     "SELECT printf('%06d', CAST(订单号 AS INTEGER) + :off), 产品编号, 产品名称, 规格, 单位, 数量, "
                                     "单价, 金额, 送货数量, 剩余数量 FROM xdd WHERE CAST(订单号 AS INTEGER) <= :n"),
                  {{":off", offset}, {":n", wantedOrders - have}});
        Sql::exec(db, QStringLiteral("INSERT INTO xdm (订单号, 状态, 订单日期, 送货日期, 客户编号, 客户名称, 付款方式, 订单金额) "
                                     "SELECT printf('%06d', CAST(订单号 AS INTEGER) + :off), 状态, 订单日期, 送货日期, 客户编号, "
                                     "客户名称, 付款方式, 订单金额 FROM xdm WHERE CAST(订单号 AS INTEGER) <= :n"),
                  {{":off", offset}, {":n", wantedOrders - have}});
        guard.commit();
        // ANALYZE runs after the commit, so the planner's statistics count the doubled orders and
        // their lines.
        Sql::exec(db, QStringLiteral("ANALYZE"));
    }
    return db;
}

QSqlDatabase &database()
{
    // Static: the copy and the top-up happen once per process, on the first call, and every
    // benchmark below shares this connection.
    static QSqlDatabase db = openDatabase();
    return db;
}

// "销售订单" opening: the 200 newest headers, and the lines of the first.
void openOrderList(benchmark::State &state)
{
    DocumentListModel list(database(), DocumentTables::salesOrders());
    DocumentLinesModel lines(database(), DocumentTables::salesOrders());
    for (auto _ : state) {
        list.reload();
        // Reading row 0 after each reload times the opening just as the page shows it: the header
        // list, then the lines of the newest order.
        lines.setNumber(list.value(0, QStringLiteral("订单号")).toString());
        benchmark::DoNotOptimize(lines.rowCount());
    }
    state.counters["orders"] = Sql::scalar(database(), QStringLiteral("SELECT COUNT(*) FROM xdm")).toInt();
    state.counters["shown"] = list.rowCount();
}
BENCHMARK(openOrderList)->Unit(benchmark::kMillisecond);

// The list search "智能查找" over every order (no row limit).
void searchOrderList(benchmark::State &state)
{
    DocumentListModel list(database(), DocumentTables::salesOrders());
    // The customer of the order with ID 5000. The same text is set on every iteration, so each one
    // times a full search over all the orders.
    const QString customer = Sql::scalar(database(), QStringLiteral("SELECT 客户名称 FROM xdm WHERE ID = 5000")).toString();
    for (auto _ : state) {
        list.setSearchText(customer);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.counters["shown"] = list.rowCount();
}
BENCHMARK(searchOrderList)->Unit(benchmark::kMillisecond);

// "选择产品" opening on every product at a level.
void openProductPicker(benchmark::State &state)
{
    PickerModel rows(database(), {QStringLiteral("颜色")});
    for (auto _ : state) {
        // The statement is rebuilt inside the loop at level 售价2, so both its building and the
        // model's load of the products are timed.
        rows.setStatement(ProductPicker::rowsStatement(database(), QStringLiteral("售价2")));
        benchmark::DoNotOptimize(rows.rowCount());
    }
    state.counters["products"] = Sql::scalar(database(), QStringLiteral("SELECT COUNT(*) FROM sp")).toInt();
}
BENCHMARK(openProductPicker)->Unit(benchmark::kMillisecond);

// "确定" with 50 ticked products into a customer's working lines.
void confirmFiftyTicked(benchmark::State &state)
{
    PickerModel rows(database(), {QStringLiteral("颜色")});
    rows.setStatement(ProductPicker::rowsStatement(database(), QStringLiteral("售价2")));
    QList<ProductPicker::Pick> picks;
    // The picks are rows 0, 37, … up to 49 × 37 = 1813. The model loads its rows in batches, so
    // fetchMore runs until the wanted row is loaded.
    for (int row = 0; row < 50 * 37; row += 37) {
        while (row >= rows.rowCount() && rows.canFetchMore())
            rows.fetchMore();
        picks.append({rows.key(row), QVariant()});
    }
    ProductPicker::Target target;
    target.owner = WorkingLines::Owner(QStringLiteral("基准测试客户"), QVariant(), QString());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProductPicker::copy(database(), QStringLiteral("售价2"), target, picks));
        state.PauseTiming();
        // Removing the lines outside the timing means each timed copy writes 50 new lines into
        // empty working lines.
        WorkingLines::removeAll(database(), target.owner);
        state.ResumeTiming();
    }
    state.counters["lines"] = picks.size();
}
BENCHMARK(confirmFiftyTicked)->Unit(benchmark::kMillisecond);

// "选择销售订单" for the customer with the most orders: the open orders and the first one's lines.
void openOrderPicker(benchmark::State &state)
{
    // The customer who has the most orders, found by counting xdm headers per 客户名称.
    const QString customer = Sql::scalar(database(), QStringLiteral("SELECT 客户名称 FROM xdm GROUP BY 客户名称 "
                                                                    "ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    PickerModel orders(database(), {});
    PickerModel lines(database(), {QStringLiteral("颜色")});
    for (auto _ : state) {
        orders.setStatement(OrderPicker::ordersStatement(customer));
        // The lines are those of the first order the picker shows, so each iteration times both
        // statements and their loads.
        lines.setStatement(OrderPicker::linesStatement(orders.value(0, QStringLiteral("订单号")).toString()));
        benchmark::DoNotOptimize(lines.rowCount());
    }
    state.counters["orders"] = orders.rowCount();
}
BENCHMARK(openOrderPicker)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
