/*
 * Writes test rows straight into products (sp), order and receipt lines (xdd, cginD) and stored
 * notes (header shd with lines shdsp), and reads single values back through Sql::scalar. note
 * works out each line's amount and the header total, lays the caller's header columns over
 * defaults, and inserts the header with a statement built from the merged map.
 */
#include "support/NoteFixture.h"

#include "core/db/Sql.h"

namespace NoteFixture {

void product(const QSqlDatabase &db, const QString &code, double stock)
{
    // The name is the code with 名 appended, e.g. code A1 gets the name A1名.
    Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 库存) VALUES (:c, :n, :s)"),
              {{":c", code}, {":n", code + QStringLiteral("名")}, {":s", stock}});
}

// Shared by orderLine and receiptLine, with the table name spliced into the SQL; the remaining
// column is quantity minus delivered, e.g. 10 ordered and 4 delivered stores 6.
static void documentLine(const QSqlDatabase &db, const QString &table, const QString &docNo, const QString &code,
                         double quantity, double delivered)
{
    Sql::exec(db,
              QStringLiteral("INSERT INTO %1 (订单号, 产品编号, 数量, 送货数量, 剩余数量) VALUES (:o, :c, :q, :d, :r)")
                  .arg(table),
              {{":o", docNo}, {":c", code}, {":q", quantity}, {":d", delivered}, {":r", quantity - delivered}});
}

void orderLine(const QSqlDatabase &db, const QString &orderNo, const QString &code, double quantity, double delivered)
{
    documentLine(db, QStringLiteral("xdd"), orderNo, code, quantity, delivered);
}

void receiptLine(const QSqlDatabase &db, const QString &receiptNo, const QString &code, double quantity,
                 double delivered)
{
    documentLine(db, QStringLiteral("cginD"), receiptNo, code, quantity, delivered);
}

qint64 note(const QSqlDatabase &db, const QString &number, const QString &customer, const QString &status,
            const QList<Line> &lines, const QVariantMap &header)
{
    double total = 0;
    // Line ids continue from the table's largest id, or from 0 when it is empty, so each call
    // appends after existing lines.
    int lineId = Sql::scalar(db, QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM shdsp")).toInt();
    for (const Line &line : lines) {
        // A null quantity stores a null amount and adds 0 to the total; otherwise amount is
        // quantity times price, e.g. 3 at the default price 1.0 gives 3.
        const QVariant amount = line.quantity.isNull() ? QVariant() : QVariant(line.quantity.toDouble() * line.price.toDouble());
        total += amount.toDouble();
        Sql::exec(db,
                  QStringLiteral("INSERT INTO shdsp (id, 送货单号, 客户名称, 商品编号, 名称, 数量, 售价, 金额, 订单号, 入库单号, "
                                 "散数, 单位数量) VALUES (:id, :no, :kh, :c, :n, :q, :p, :a, :o, :r, :l, :u)"),
                  {{":id", ++lineId}, {":no", number}, {":kh", customer}, {":c", line.code},
                   {":n", line.code + QStringLiteral("名")}, {":q", line.quantity}, {":p", line.price}, {":a", amount},
                   {":o", line.order.isEmpty() ? QVariant() : QVariant(line.order)},
                   {":r", line.receipt.isEmpty() ? QVariant() : QVariant(line.receipt)}, {":l", line.loose},
                   {":u", line.perUnit}});
    }
    // Defaults carry no earlier debt and no payment, so the accumulated debt equals the total; the
    // dates are fixed, in two formats.
    QVariantMap values = {{QStringLiteral("送货单号"), number}, {QStringLiteral("客户名称"), customer},
                          {QStringLiteral("状态"), status},     {QStringLiteral("总金额"), total},
                          {QStringLiteral("上欠金额"), 0.0},     {QStringLiteral("本次收款"), 0.0},
                          {QStringLiteral("累计欠款"), total},   {QStringLiteral("日期"), QStringLiteral("2024年01月02日")},
                          {QStringLiteral("日期2"), QStringLiteral("2024-01-02")}, {QStringLiteral("选择"), 0}};
    // Caller entries replace defaults with the same key or add further columns.
    for (auto it = header.cbegin(); it != header.cend(); ++it)
        values.insert(it.key(), it.value());
    QStringList names;
    QStringList marks;
    int i = 0;
    // Placeholders are numbered :v0, :v1, … in the map's key order, and the binding loop below
    // walks the same order, so each name stays paired with its value.
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        names << it.key();
        marks << QStringLiteral(":v%1").arg(i);
    }
    QSqlQuery insert = Sql::prepare(db, QStringLiteral("INSERT INTO shd (%1) VALUES (%2)")
                                            .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i)
        insert.bindValue(marks.at(i), it.value());
    Sql::execPrepared(insert);
    // The driver's last insert id is taken as the note's psid.
    return insert.lastInsertId().toLongLong();
}

double stock(const QSqlDatabase &db, const QString &code)
{
    return Sql::scalar(db, QStringLiteral("SELECT 库存 FROM sp WHERE 商品编号 = :c"), {{":c", code}}).toDouble();
}

double delivered(const QSqlDatabase &db, const QString &table, const QString &docNo, const QString &code)
{
    // Both document tables keep the document number in 订单号, so one query serves order and receipt
    // lines.
    return Sql::scalar(db, QStringLiteral("SELECT 送货数量 FROM %1 WHERE 订单号 = :o AND 产品编号 = :c").arg(table),
                       {{":o", docNo}, {":c", code}}).toDouble();
}

double remaining(const QSqlDatabase &db, const QString &table, const QString &docNo, const QString &code)
{
    return Sql::scalar(db, QStringLiteral("SELECT 剩余数量 FROM %1 WHERE 订单号 = :o AND 产品编号 = :c").arg(table),
                       {{":o", docNo}, {":c", code}}).toDouble();
}

QVariant column(const QSqlDatabase &db, qint64 psid, const QString &column)
{
    return Sql::scalar(db, QStringLiteral("SELECT %1 FROM shd WHERE psid = :id").arg(column), {{":id", psid}});
}

int count(const QSqlDatabase &db, const QString &sql)
{
    return Sql::scalar(db, sql).toInt();
}

} // namespace NoteFixture
