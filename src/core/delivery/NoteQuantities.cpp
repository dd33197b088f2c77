#include "core/delivery/NoteQuantities.h"

#include "core/db/Sql.h"
#include "core/delivery/NoteStatus.h"

namespace NoteQuantities {

namespace {

void move(const QSqlDatabase &db, const QString &noteNo, double sign)
{
    QSqlQuery lines = Sql::exec(db,
        QStringLiteral("SELECT 商品编号, 数量, 订单号, 入库单号 FROM shdsp WHERE 送货单号 = :shdno ORDER BY id, spid"),
        {{":shdno", noteNo}});

    QSqlQuery stock = Sql::prepare(db,
        QStringLiteral("UPDATE sp SET 库存 = COALESCE(库存, 0) - :sl WHERE 商品编号 = :spbh"));
    QSqlQuery order = Sql::prepare(db,
        QStringLiteral("UPDATE xdd SET 送货数量 = COALESCE(送货数量, 0) + :sl, "
                       "剩余数量 = 数量 - (COALESCE(送货数量, 0) + :sl2) "
                       "WHERE 产品编号 = :spbh AND 订单号 = :djno"));
    QSqlQuery receipt = Sql::prepare(db,
        QStringLiteral("UPDATE cginD SET 送货数量 = COALESCE(送货数量, 0) + :sl, "
                       "剩余数量 = 数量 - (COALESCE(送货数量, 0) + :sl2) "
                       "WHERE 产品编号 = :spbh AND 订单号 = :djno"));

    while (lines.next()) {
        const QString code = lines.value(0).toString();
        // A line without a quantity moves nothing instead of blanking the stock.
        const double quantity = sign * Sql::toDouble(lines.value(1));
        stock.bindValue(QStringLiteral(":sl"), quantity);
        stock.bindValue(QStringLiteral(":spbh"), code);
        Sql::execPrepared(stock);

        const auto advance = [&](QSqlQuery &query, const QVariant &docNo) {
            // An empty document number names no order line.
            if (docNo.toString().isEmpty())
                return;
            query.bindValue(QStringLiteral(":sl"), quantity);
            query.bindValue(QStringLiteral(":sl2"), quantity);
            query.bindValue(QStringLiteral(":spbh"), code);
            query.bindValue(QStringLiteral(":djno"), docNo.toString());
            Sql::execPrepared(query);
        };
        advance(order, lines.value(2));
        advance(receipt, lines.value(3));
    }
}

} // namespace

void takeOut(const QSqlDatabase &db, const QString &noteNo)
{
    move(db, noteNo, 1.0);
}

void giveBack(const QSqlDatabase &db, const QString &noteNo)
{
    move(db, noteNo, -1.0);
}

bool follow(const QSqlDatabase &db, const QString &noteNo, const QString &fromStatus, const QString &toStatus)
{
    const bool had = NoteStatus::takesQuantities(fromStatus);
    const bool needs = NoteStatus::takesQuantities(toStatus);
    if (had == needs)
        return false;
    if (needs)
        takeOut(db, noteNo);
    else
        giveBack(db, noteNo);
    return true;
}

} // namespace NoteQuantities
