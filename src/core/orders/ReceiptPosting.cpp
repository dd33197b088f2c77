/*
 * Applies a goods receipt's lines to the product table: approval raises stock and sets the
 * purchase price, adding unknown products first, while reversal only lowers stock. The four
 * statements are prepared once and re-bound for each line, and no transaction is opened here.
 */
#include "core/orders/ReceiptPosting.h"

#include "core/db/Sql.h"

namespace ReceiptPosting {

void post(const QSqlDatabase &db, const QString &number, bool approved)
{
    QSqlQuery lines = Sql::exec(db,
                                QStringLiteral("SELECT 产品编号, 产品名称, 规格, 颜色, 单位, 数量, 单价, 备注 FROM cginD "
                                               "WHERE 订单号 = :no ORDER BY ID"),
                                {{":no", number}});
    // All lines are read into memory first, so the later statements run with no result still open
    // on the line query.
    const QList<QVariantMap> rows = Sql::rowMaps(lines);
    QSqlQuery find = Sql::prepare(db, QStringLiteral("SELECT COUNT(*) FROM sp WHERE 商品编号 = :bh"));
    QSqlQuery add = Sql::prepare(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 规格型号, 颜色, 单位, 售价, 备注) "
                                                    "VALUES (:bh, :mc, :gg, :ys, :dw, :sj, :bz)"));
    QSqlQuery raise = Sql::prepare(db, QStringLiteral("UPDATE sp SET 库存 = COALESCE(库存, 0) + :sl, 进价 = :jj "
                                                      "WHERE 商品编号 = :bh"));
    QSqlQuery lower = Sql::prepare(db, QStringLiteral("UPDATE sp SET 库存 = COALESCE(库存, 0) - :sl WHERE 商品编号 = :bh"));
    for (const QVariantMap &line : rows) {
        const QString code = line.value(QStringLiteral("产品编号")).toString().trimmed();
        if (code.isEmpty())
            continue;
        const double quantity = Sql::toDouble(line.value(QStringLiteral("数量")));
        // Reversal skips the lookup and the insert and moves straight to the next line.
        if (!approved) {
            lower.bindValue(QStringLiteral(":sl"), quantity);
            lower.bindValue(QStringLiteral(":bh"), code);
            Sql::execPrepared(lower);
            continue;
        }
        find.bindValue(QStringLiteral(":bh"), code);
        Sql::execPrepared(find);
        // COUNT(*) > 0 so a code held by several products still counts as known and nothing is
        // added.
        const bool known = find.next() && find.value(0).toInt() > 0;
        // finish() ends the result set so the same query can run again for the next line.
        find.finish();
        if (!known) {
            add.bindValue(QStringLiteral(":bh"), code);
            add.bindValue(QStringLiteral(":mc"), line.value(QStringLiteral("产品名称")));
            add.bindValue(QStringLiteral(":gg"), line.value(QStringLiteral("规格")));
            add.bindValue(QStringLiteral(":ys"), line.value(QStringLiteral("颜色")));
            add.bindValue(QStringLiteral(":dw"), line.value(QStringLiteral("单位")));
            add.bindValue(QStringLiteral(":sj"), line.value(QStringLiteral("单价")));
            add.bindValue(QStringLiteral(":bz"), line.value(QStringLiteral("备注")));
            Sql::execPrepared(add);
        }
        // COALESCE treats a null 库存 as 0, e.g. a null stock and 数量 12 leave 12; every product with
        // this code is updated.
        raise.bindValue(QStringLiteral(":sl"), quantity);
        raise.bindValue(QStringLiteral(":jj"), line.value(QStringLiteral("单价")));
        raise.bindValue(QStringLiteral(":bh"), code);
        Sql::execPrepared(raise);
    }
}

} // namespace ReceiptPosting
