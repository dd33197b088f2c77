#pragma once

#include "core/common/Rights.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// What tells one header/line document apart from another (sales orders xdm/xdd, goods receipts
// cginM/cginD): its tables, its party columns, its texts and its format. The operations on orders
// are written against this, so a second document type is a second description, not a second copy.
struct DocumentTables
{
    QString headerTable;       // xdm
    QString lineTable;         // xdd
    QString partyCode;         // 客户编号 in the header
    QString partyName;         // 客户名称 in the header
    QString partyTable;        // cust: where the party's phone and fax are read for printing
    QString partyTableName;    // 客户名称: the party's name column there
    QString partyTableCode;    // 客户编号: the party's code column there
    QString partyPhone;        // 联系电话
    QString partyFax;          // 传真
    QString headerDueDate;     // 送货日期 of the header (receipts: 到货日期)
    QString lineDate;          // 送货日期 of a line (empty when the lines have none)
    QStringList headerFields;  // the header columns shown and edited, in list order
    QStringList lineFields;    // the line columns in grid order
    QStringList searchFields;  // the header columns the list search looks in

    Rights::Action withdrawApproval = Rights::Action::WithdrawOrderApproval;
    QString approvedEditRefusal;   // "销售订单已审核，不能再修改。"
    QString approvedDeleteRefusal; // "销售订单已审核，不可以删除，请联系管理员！"
    QString deleteQuestion;        // "您确定要删除这笔销售订单吗?"
    QString deleteAllLinesQuestion;
    QString layoutSection;         // "xsdd"
    QString formatName;            // "销售单"
    QString headerDataSet;         // "xdmdbt"
    QString lineDataSet;           // "xdddbt"
    // Refusals of approving an approved document and of withdrawing an open one (receipts move
    // stock, so neither may run twice); empty: the operation simply runs again.
    QString alreadyApprovedRefusal; // "入库单已审核！"
    QString notApprovedRefusal;     // "入库单未审核！"
    // The product column a quick-input line takes its 单价 from (empty: the first price level).
    QString quickInputPrice;        // receipts: 进价
    // The line columns 不显示单价 hides from users who are not "管理".
    QStringList priceLineColumns;

    // Run inside the approval's transaction after 状态 changed (receipts move stock here).
    std::function<void(const QSqlDatabase &db, const QString &number, bool approved)> onApproval;

    static const DocumentTables &salesOrders();
    static const DocumentTables &goodsReceipts();

    // Whether the price columns are hidden from a user of this right under the 不显示单价 option.
    static bool pricesHidden(bool hidePricesOption, const QString &userRight);
};

namespace DocumentStatus {
inline const QString approved = QStringLiteral("已审核");
}
