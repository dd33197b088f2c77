#pragma once

#include "core/delivery/BoundSql.h"
#include "core/delivery/WorkingLines.h"
#include "core/orders/DocumentTables.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// "选择产品": products priced at a level are ticked and copied into the lines of a delivery note
// being written (cust_sp), of a note being amended, of a sales order or of a goods receipt. The
// ticks are the clerk's own, held by the dialog, never in a table another clerk could read.
namespace ProductPicker {

// "shd", "shd" with "xg", "xsd", "cin".
enum class Mode { Entry, Amendment, SalesOrder, GoodsReceipt };

// The picker's columns, in grid order; 售价 is the price of the level, 进价 the cost (特价进价 at "特价").
const QStringList &columns();

// Every product at the level's price, ordered by 商品编号; with a search, those whose 类别, 商品编号,
// 名称 or 规格型号 contain the text (trimmed). nullopt: the level names no configured level, and the
// picker stays empty. The first column is 编号, the product's key.
std::optional<BoundSql> rowsStatement(const QSqlDatabase &db, const QString &levelName, const QString &search = {});

// The keys of the products the search shows (all of them without one): the scope of "全选".
QList<qint64> productsInScope(const QSqlDatabase &db, const QString &search);

// One ticked product; colour is the 颜色 typed in the picker (null: none typed).
struct Pick
{
    qint64 product = 0;
    QVariant colour;
};

// Where ticked products go.
struct Target
{
    Mode mode = Mode::Entry;
    WorkingLines::Owner owner{QString(), QVariant(), QString()}; // Entry: the customer and desk whose lines they join
    QVariant currentLine;                     // Entry: the line a double-click fills (null: a new one)
    QString number;                           // SalesOrder, GoodsReceipt: the document's number
    const DocumentTables *tables = nullptr;   // SalesOrder, GoodsReceipt: its tables
};

// The picked products at the level, in 商品编号 order, as picker rows (columns()).
QList<QVariantMap> rows(const QSqlDatabase &db, const QString &levelName, const QList<Pick> &picks);

// "确定": copies the picks into the target in 商品编号 order, in one transaction, after removing the
// target's blank lines (no name and no specification) of that customer or document only. Returns the
// lines added; 0 for a level that names no configured level. CoreError: an empty level
// ("客户价格不能为空"), an approved document, the Amendment mode (its lines are the amendment's own,
// see lineValues). Nothing is written on any failure.
int copy(const QSqlDatabase &db, const QString &levelName, const Target &target, const QList<Pick> &picks);

// The values a picker row gives a line of the target: cust_sp/shdsp columns for Entry and
// Amendment (其它3 = 进价), document line columns (产品编号, 产品名称, 规格, 颜色, 单位, 单价) otherwise.
QVariantMap lineValues(Mode mode, const QVariantMap &row);

// Double-click in the Entry mode: whether the customer's note already has the product.
bool onNote(const QSqlDatabase &db, const WorkingLines::Owner &owner, const QString &productCode);
// Double-click in the Entry mode: the row goes into the current line (a new one when lineId is null),
// in one transaction; returns the line's id.
QVariant fillEntryLine(const QSqlDatabase &db, const WorkingLines::Owner &owner, const QVariant &lineId,
                       const QVariantMap &row);

} // namespace ProductPicker
