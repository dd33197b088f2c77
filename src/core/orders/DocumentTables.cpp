/*
 * Builds the two fixed descriptions that the document operations run against: sales orders over
 * xdm/xdd with the cust party table, and goods receipts over cginM/cginD with the gys party table.
 * Each description is built once, on first call, by a lambda into a function-local static and
 * handed out by const reference. Only the receipt description sets the double-approval refusals,
 * the quick-input price column, the hideable price columns and an approval hook. Sales orders
 * leave those empty, which the operations read as no refusal, the first price level and no hook.
 * pricesHidden combines the hide-prices option with the user's right.
 */
#include "core/orders/DocumentTables.h"

#include "core/orders/ReceiptPosting.h"

const DocumentTables &DocumentTables::salesOrders()
{
    // The lambda runs only on the first call and C++ makes that static initialization thread-safe.
    // The reference stays valid for the program's life, so callers may keep it or copy it, as
    // Documents does.
    static const DocumentTables tables = [] {
        DocumentTables t;
        t.headerTable = QStringLiteral("xdm");
        t.lineTable = QStringLiteral("xdd");
        t.partyCode = QStringLiteral("客户编号");
        t.partyName = QStringLiteral("客户名称");
        // For sales orders the party table's code and name columns carry the same names as the
        // header's. The receipt description below maps them to gys's 编号 and 名称 instead.
        t.partyTable = QStringLiteral("cust");
        t.partyTableName = QStringLiteral("客户名称");
        t.partyTableCode = QStringLiteral("客户编号");
        t.partyPhone = QStringLiteral("联系电话");
        t.partyFax = QStringLiteral("传真");
        t.headerDueDate = QStringLiteral("送货日期");
        // Only sales orders set lineDate; receipts leave it empty because their lines have no date
        // column.
        t.lineDate = QStringLiteral("送货日期");
        // Documents::saveHeader throws for any key not in headerFields, so a header column the
        // screen edits must be listed here. 订单号 being listed is what allows renumbering. 状态 is
        // listed, but saveHeader drops it before writing.
        t.headerFields = {QStringLiteral("状态"),   QStringLiteral("订单号"),   QStringLiteral("订单日期"),
                          QStringLiteral("送货日期"), QStringLiteral("客户编号"), QStringLiteral("客户名称"),
                          QStringLiteral("业务员"),   QStringLiteral("付款方式"), QStringLiteral("物料类别"),
                          QStringLiteral("订单金额"), QStringLiteral("备注")};
        // Documents::insertLine throws for any key not in lineFields. 订单号 is absent here because
        // insertLine always adds and binds it itself.
        t.lineFields = {QStringLiteral("送货日期"), QStringLiteral("产品编号"), QStringLiteral("产品名称"),
                        QStringLiteral("规格"),     QStringLiteral("单位"),     QStringLiteral("件数"),
                        QStringLiteral("重量"),     QStringLiteral("数量"),     QStringLiteral("单价"),
                        QStringLiteral("折扣"),     QStringLiteral("金额"),     QStringLiteral("备注"),
                        QStringLiteral("送货数量"), QStringLiteral("剩余数量"), QStringLiteral("项次"),
                        QStringLiteral("产品料号"), QStringLiteral("颜色")};
        // The search columns are headerFields without 订单金额 and 备注.
        t.searchFields = {QStringLiteral("状态"),   QStringLiteral("订单号"),   QStringLiteral("订单日期"),
                          QStringLiteral("送货日期"), QStringLiteral("客户编号"), QStringLiteral("客户名称"),
                          QStringLiteral("业务员"),   QStringLiteral("付款方式"), QStringLiteral("物料类别")};
        // Documents::withdrawApproval passes this action to Rights::refusal before it changes
        // anything.
        t.withdrawApproval = Rights::Action::WithdrawOrderApproval;
        t.approvedEditRefusal = QStringLiteral("销售订单已审核，不能再修改。");
        t.approvedDeleteRefusal = QStringLiteral("销售订单已审核，不可以删除，请联系管理员！");
        t.deleteQuestion = QStringLiteral("您确定要删除这笔销售订单吗?");
        t.deleteAllLinesQuestion = QStringLiteral("是否确定要删除全部订单产品?");
        t.layoutSection = QStringLiteral("xsdd");
        t.formatName = QStringLiteral("销售单");
        t.headerDataSet = QStringLiteral("xdmdbt");
        t.lineDataSet = QStringLiteral("xdddbt");
        return t;
    }();
    return tables;
}

const DocumentTables &DocumentTables::goodsReceipts()
{
    static const DocumentTables tables = [] {
        DocumentTables t;
        t.headerTable = QStringLiteral("cginM");
        t.lineTable = QStringLiteral("cginD");
        t.partyCode = QStringLiteral("供应商编号");
        t.partyName = QStringLiteral("供应商名称");
        t.partyTable = QStringLiteral("gys");
        t.partyTableName = QStringLiteral("名称");
        t.partyTableCode = QStringLiteral("编号");
        t.partyPhone = QStringLiteral("电话");
        t.partyFax = QStringLiteral("传真");
        t.headerDueDate = QStringLiteral("到货日期");
        // The receipt header uses 到货日期 and 采购员 where the order uses 送货日期 and 业务员.
        // Documents::create stamps the 到货日期 column through headerDueDate.
        t.headerFields = {QStringLiteral("状态"),     QStringLiteral("订单号"),     QStringLiteral("订单日期"),
                          QStringLiteral("到货日期"), QStringLiteral("供应商编号"), QStringLiteral("供应商名称"),
                          QStringLiteral("采购员"),   QStringLiteral("付款方式"),   QStringLiteral("物料类别"),
                          QStringLiteral("订单金额"), QStringLiteral("备注")};
        t.lineFields = {QStringLiteral("产品编号"), QStringLiteral("产品名称"), QStringLiteral("规格"),
                        QStringLiteral("颜色"),     QStringLiteral("类别"),     QStringLiteral("产地"),
                        QStringLiteral("单位"),     QStringLiteral("数量"),     QStringLiteral("单价"),
                        QStringLiteral("折扣"),     QStringLiteral("金额"),     QStringLiteral("备注"),
                        QStringLiteral("送货数量"), QStringLiteral("剩余数量"), QStringLiteral("件数"),
                        QStringLiteral("重量")};
        t.searchFields = {QStringLiteral("状态"),     QStringLiteral("订单号"),     QStringLiteral("订单日期"),
                          QStringLiteral("到货日期"), QStringLiteral("供应商编号"), QStringLiteral("供应商名称"),
                          QStringLiteral("采购员"),   QStringLiteral("付款方式"),   QStringLiteral("物料类别")};
        t.withdrawApproval = Rights::Action::WithdrawReceiptApproval;
        t.approvedEditRefusal = QStringLiteral("采购进货单已审核，不能再修改。");
        t.approvedDeleteRefusal = QStringLiteral("采购进货单已审核，不可以删除，请联系管理员！");
        t.deleteQuestion = QStringLiteral("您确定要删除这笔采购进货单吗?");
        t.deleteAllLinesQuestion = QStringLiteral("是否确定要删除全部进货物料?");
        t.layoutSection = QStringLiteral("cgin");
        t.formatName = QStringLiteral("入库单");
        t.headerDataSet = QStringLiteral("cinmdbt");
        t.lineDataSet = QStringLiteral("cinddbt");
        // Because these two texts are set, Documents::approve throws on an already approved
        // receipt and withdrawApproval throws on an open one. ReceiptPosting::post therefore only
        // ever sees a real change of state.
        t.alreadyApprovedRefusal = QStringLiteral("入库单已审核！");
        t.notApprovedRefusal = QStringLiteral("入库单未审核！");
        // Quick input prices a new receipt line from the product's 进价 rather than from
        // PriceLevels::priceColumn(1).
        t.quickInputPrice = QStringLiteral("进价");
        t.priceLineColumns = {QStringLiteral("单价"), QStringLiteral("金额")};
        // The function pointer is wrapped in the std::function, so ReceiptPosting::post must take
        // (db, number, approved). Documents calls it inside the approval's transaction.
        t.onApproval = &ReceiptPosting::post;
        return t;
    }();
    return tables;
}

bool DocumentTables::pricesHidden(bool hidePricesOption, const QString &userRight)
{
    // Prices are hidden only when the option is on and the right is not Rights::admin. With the
    // option off, nobody is hidden from; with it on, an admin still sees prices and every other
    // right does not.
    return hidePricesOption && userRight != Rights::admin;
}
