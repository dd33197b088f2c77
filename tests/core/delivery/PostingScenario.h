/*
 * Shared data and checks for the posting crash tests and the two-clerks test. seed puts ten
 * products into sp, each on a sales order or a goods receipt, plus three customers. typeLines and
 * requestFor then play one clerk's round: typing working lines, then building the print request.
 * contradiction cross-checks the database after any number of rounds. It compares stock, order and
 * receipt quantities, note totals and balances, the balance chain per customer, remembered prices,
 * summary totals and the number counter. It returns the first mismatch as text, or an empty string
 * when everything agrees.
 */
#pragma once

#include "DeliveryFixture.h"

#include "core/db/Database.h"
#include "core/db/Dialect.h"
#include "core/db/SummaryTotals.h"
#include "core/delivery/NoteNumber.h"
#include "core/delivery/Posting.h"
#include "core/delivery/QuickInput.h"
#include "core/delivery/WorkingLines.h"

#include <QRandomGenerator>
#include <QStringList>

// The data the crash tests post against, and one clerk's round of typing and posting a note.
namespace PostingScenario {

// The database a helper process is pointed at: a program folder, or a server's postgresql:// address.
inline QSqlDatabase open(const QString &where, const QString &connectionName)
{
    // Any "postgres…" prefix, which covers both schemes, opens a server. Anything else is treated
    // as a program folder.
    return where.startsWith(QLatin1String("postgres")) ? Database::openServer(ServerChoice::fromUrl(where), {}, connectionName)
                                                        : Database::open(where, connectionName);
}

// Order and receipt numbers that seed stores and typeLines links lines to.
inline const QString order = QStringLiteral("000001");
inline const QString receipt = QStringLiteral("000009");
inline constexpr int productCount = 10;
// Stock every product starts with, which contradiction subtracts printed quantities from.
inline constexpr double initialStock = 1000;

inline QString productCode(int i)
{
    // Three digits, zero-padded: 7 gives "P007".
    return QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
}

inline void seed(const QSqlDatabase &db)
{
    using namespace DeliveryFixture;
    for (int i = 1; i <= productCount; ++i) {
        // Product i costs 1.5i, 1.2i, 0.8i and 0.5i at its four prices: product 4 is 6.0, 4.8, 3.2
        // and 2.0.
        addProduct(db, {productCode(i), QStringLiteral("商品%1").arg(i), 1.5 * i, 1.2 * i, 0.8 * i, 0.5 * i,
                        QVariant(initialStock)});
        // The first half is on a sales order, the second half on a goods receipt.
        Sql::exec(db, QStringLiteral("INSERT INTO %1 (订单号, 产品编号, 数量, 送货数量, 剩余数量) VALUES (:o, :p, 500, 0, 500)")
                          .arg(i <= productCount / 2 ? QStringLiteral("xdd") : QStringLiteral("cginD")),
                  {{":o", i <= productCount / 2 ? order : receipt}, {":p", productCode(i)}});
    }
    // Three customers, all at the default 售价1 level.
    for (const QString &name : {QStringLiteral("甲客户"), QStringLiteral("乙客户"), QStringLiteral("丙客户")})
        addCustomer(db, name);
}

struct Customer
{
    int psid;
    QString name;
};

inline QList<Customer> customers(const QSqlDatabase &db)
{
    QList<Customer> list;
    // Only customers with a price level are listed, which every addCustomer row has.
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT psid, 客户名称 FROM cust WHERE 客户价格 IS NOT NULL ORDER BY psid"));
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString()});
    return list;
}

// Types one to five products for the customer, some taken from the order or the receipt.
inline void typeLines(const QSqlDatabase &db, const Customer &customer, QRandomGenerator &rng)
{
    // bounded(5) gives 0–4, so 1–5 lines are typed.
    const int lines = 1 + int(rng.bounded(5));
    for (int k = 0; k < lines; ++k) {
        // Product 1–10 with quantity 1–9, priced at level 售价1.
        const int product = 1 + int(rng.bounded(productCount));
        const QuickInput::Result r = QuickInput::add(db, {customer.name, customer.psid, QStringLiteral("售价1"),
                                                          productCode(product), QString::number(1 + rng.bounded(9))});
        // Half the time the line is linked to the order or the receipt, matching the product's
        // half. contradiction later checks these links.
        if (rng.bounded(2) == 0)
            WorkingLines::setValue(db, r.lineId, product <= productCount / 2 ? QStringLiteral("订单号") : QStringLiteral("入库单号"),
                                   product <= productCount / 2 ? order : receipt);
    }
    // The note remembers how many lines it must store, to be checked after a crash.
    Sql::exec(db, QStringLiteral("UPDATE cust SET 备注 = :n WHERE psid = :p"),
              {{":n", QString::number(WorkingLines::count(db, {customer.name, QVariant(), QString()}))}, {":p", customer.psid}});
}

inline Posting::Request requestFor(const QSqlDatabase &db, const Customer &customer, QRandomGenerator &rng)
{
    Posting::Request r;
    r.customerPsid = customer.psid;
    // Takes the number the page would show for the next note.
    r.shownNumber = NoteNumber::nextShown(db)->number;
    r.date = QDate::currentDate();
    // A customer with no balance yet keeps the request's default broughtForward.
    const QVariant balance = Sql::scalar(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", customer.psid}});
    if (!balance.isNull())
        r.broughtForward = balance.toDouble();
    // Half of the rounds record a payment of 10.
    if (rng.bounded(2) == 0)
        r.received = 10;
    r.formatName = QStringLiteral("标准格式");
    r.loginName = QStringLiteral("测试员");
    return r;
}

inline bool near(double a, double b)
{
    // Tolerance for comparing sums of doubles read back from the database.
    return std::abs(a - b) < 1e-6;
}

// Stock, order and receipt quantities, notes, prices and balances tell one story, or the first
// contradiction found is returned.
inline QString contradiction(const QSqlDatabase &db)
{
    // The file integrity check runs only for SQLite, never on a PostgreSQL server.
    if (!Dialect::isPostgres(db) && Sql::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
        return QStringLiteral("the database file is damaged");
    // Only notes with status 已打印 count as having taken stock or delivered against an order or
    // receipt.
    const QString printed = QStringLiteral("(SELECT 送货单号 FROM shd WHERE 状态 = '已打印')");
    for (int i = 1; i <= productCount; ++i) {
        const QString code = productCode(i);
        const double taken = Sql::toDouble(Sql::scalar(
            db, QStringLiteral("SELECT SUM(数量) FROM shdsp WHERE 商品编号 = :p AND 送货单号 IN %1").arg(printed), {{":p", code}}));
        const double stock = Sql::scalar(db, QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = :p"), {{":p", code}}).toDouble();
        // Stock must equal 1000 minus what printed notes took: if they took 12, stock must be 988.
        if (!near(stock, initialStock - taken))
            return QStringLiteral("stock of %1 is %2, printed notes took %3").arg(code).arg(stock).arg(taken);
        const bool onOrder = i <= productCount / 2;
        const QString table = onOrder ? QStringLiteral("xdd") : QStringLiteral("cginD");
        const QString link = onOrder ? QStringLiteral("订单号") : QStringLiteral("入库单号");
        const double linked = Sql::toDouble(Sql::scalar(
            db, QStringLiteral("SELECT SUM(数量) FROM shdsp WHERE 商品编号 = :p AND %1 = :o AND 送货单号 IN %2").arg(link, printed),
            {{":p", code}, {":o", onOrder ? order : receipt}}));
        QSqlQuery line = Sql::exec(db, QStringLiteral("SELECT 送货数量, 剩余数量 FROM %1 WHERE 产品编号 = :p").arg(table), {{":p", code}});
        line.next();
        // 送货数量 must equal the linked quantity and 剩余数量 must equal 500 minus it: 7 linked means 7
        // and 493.
        if (!near(line.value(0).toDouble(), linked) || !near(line.value(1).toDouble(), 500 - linked))
            return QStringLiteral("%1 line of %2 shows %3 delivered and %4 left, its notes delivered %5")
                .arg(table, code).arg(line.value(0).toDouble()).arg(line.value(1).toDouble()).arg(linked);
    }
    // One row per note: its header fields with the count and sum of its lines. The LEFT JOIN keeps
    // notes that have no lines.
    QSqlQuery notes = Sql::exec(db, QStringLiteral(
        "SELECT h.送货单号, h.备注, h.总金额, h.上欠金额, h.本次收款, h.累计欠款, COUNT(l.spid), SUM(l.金额) "
        "FROM shd h LEFT JOIN shdsp l ON l.送货单号 = h.送货单号 GROUP BY h.psid"));
    while (notes.next()) {
        const QString number = notes.value(0).toString();
        // The note's 备注 must equal the number of lines it holds.
        if (notes.value(6).toInt() != notes.value(1).toInt())
            return QStringLiteral("note %1 holds %2 of its %3 lines").arg(number).arg(notes.value(6).toInt()).arg(notes.value(1).toInt());
        if (!near(notes.value(2).toDouble(), notes.value(7).toDouble()))
            return QStringLiteral("note %1 total differs from its lines").arg(number);
        // 累计欠款 must be 上欠金额 + 总金额 − 本次收款: 20 + 15 − 10 = 25.
        if (!near(notes.value(5).toDouble(), notes.value(3).toDouble() + notes.value(2).toDouble() - notes.value(4).toDouble()))
            return QStringLiteral("note %1 balance does not add up").arg(number);
    }
    // Any repeated 送货单号 makes the count differ from the distinct count.
    if (Sql::scalar(db, QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT 送货单号) FROM shd")).toInt() != 0)
        return QStringLiteral("two notes share a number");
    // Each note brings forward what the customer's previous note left, and the customer keeps the last.
    for (const Customer &c : customers(db)) {
        // Notes taken in psid order, so each one's 上欠金额 must be the previous note's 累计欠款, and the
        // first note's must be 0.
        QSqlQuery chain = Sql::exec(db, QStringLiteral("SELECT 上欠金额, 累计欠款 FROM shd WHERE 客户名称 = :k ORDER BY psid"),
                                    {{":k", c.name}});
        double carried = 0;
        while (chain.next()) {
            if (!near(chain.value(0).toDouble(), carried))
                return QStringLiteral("a note of %1 lost the balance brought forward").arg(c.name);
            carried = chain.value(1).toDouble();
        }
        // The customer's 上欠金额 must equal the last note's 累计欠款, or 0 when the customer has no
        // notes.
        const double kept = Sql::toDouble(Sql::scalar(db, QStringLiteral("SELECT 上欠金额 FROM cust WHERE psid = :p"), {{":p", c.psid}}));
        if (!near(kept, carried))
            return QStringLiteral("%1 keeps a balance of %2, its last note left %3").arg(c.name).arg(kept).arg(carried);
        // Counts this customer's posted lines that have no khdj row for the same customer and
        // product.
        const int unremembered = Sql::scalar(db, QStringLiteral(
            "SELECT COUNT(*) FROM shdsp l WHERE l.客户名称 = :k AND NOT EXISTS "
            "(SELECT 1 FROM khdj p WHERE p.客户名称 = l.客户名称 AND p.商品编号 = l.商品编号)"), {{":k", c.name}}).toInt();
        if (unremembered != 0)
            return QStringLiteral("%1 has posted products without a remembered price").arg(c.name);
    }
    // The summaries' kept totals tell the same story as the lines.
    const QStringList totals = SummaryTotals::available(db) ? SummaryTotals::differences(db) : QStringList();
    if (!totals.isEmpty())
        return QStringLiteral("summary totals differ from the lines: ") + totals.first();
    const QVariant last = Sql::scalar(db, QStringLiteral("SELECT MAX(送货单号) FROM shd"));
    // The counter must be one past the last number's final four digits: a last number ending in
    // 0042 needs 43.
    if (!last.isNull() && DeliveryFixture::counter(db) != last.toString().right(4).toInt() + 1)
        return QStringLiteral("the counter %1 does not follow the last number %2").arg(DeliveryFixture::counter(db)).arg(last.toString());
    // An empty string means no contradiction was found.
    return {};
}

} // namespace PostingScenario
