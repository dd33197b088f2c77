#pragma once

#include <QSqlDatabase>
#include <QString>

// What a stored note moves: each line's 数量 out of sp.库存 and into 送货数量/剩余数量
// of the sales-order (xdd) and goods-receipt (cginD) lines named by its 订单号 and 入库单号.
// Every path (register, batch, reprint) moves the same amounts, so a note gives back
// exactly what it took. Callers run these inside their own transaction.
namespace NoteQuantities {

void takeOut(const QSqlDatabase &db, const QString &noteNo);
void giveBack(const QSqlDatabase &db, const QString &noteNo);

// Takes out or gives back as the move from one status to the other asks; true when moved.
bool follow(const QSqlDatabase &db, const QString &noteNo, const QString &fromStatus, const QString &toStatus);

} // namespace NoteQuantities
