/*
 * Posts or reverses a stored note's lines through StockMovements, reading shdsp by note number in
 * id, spid order. follow decides from the old and new status whether anything moves at all.
 */
#include "core/delivery/NoteQuantities.h"

#include "core/db/Sql.h"
#include "core/delivery/NoteStatus.h"
#include "core/delivery/StockMovements.h"

namespace NoteQuantities {

namespace {

// sign is 1 to take out and -1 to give back. Each line passes its product code and its raw
// quantity, order and receipt values.
void move(const QSqlDatabase &db, const QString &noteNo, int sign)
{
    QSqlQuery lines = Sql::exec(db,
        QStringLiteral("SELECT 商品编号, 数量, 订单号, 入库单号 FROM shdsp WHERE 送货单号 = :shdno ORDER BY id, spid"),
        {{":shdno", noteNo}});
    // The same movement posting makes, so a note gives back exactly what it took.
    StockMovements movements(db);
    while (lines.next())
        movements.move(lines.value(0).toString(), lines.value(1), lines.value(2), lines.value(3), sign);
}

} // namespace

void takeOut(const QSqlDatabase &db, const QString &noteNo)
{
    move(db, noteNo, 1);
}

void giveBack(const QSqlDatabase &db, const QString &noteNo)
{
    move(db, noteNo, -1);
}

bool follow(const QSqlDatabase &db, const QString &noteNo, const QString &fromStatus, const QString &toStatus)
{
    const bool had = NoteStatus::takesQuantities(fromStatus);
    const bool needs = NoteStatus::takesQuantities(toStatus);
    // For example, 已打印 to 已签回 both take quantities, so nothing moves and false comes back; 未打印 to
    // 已打印 takes out.
    if (had == needs)
        return false;
    if (needs)
        takeOut(db, noteNo);
    else
        giveBack(db, noteNo);
    return true;
}

} // namespace NoteQuantities
