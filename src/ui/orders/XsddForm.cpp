/*
 * Builds the DocumentPageSetup that turns the generic DocumentPage into the sales-order screen. It
 * sets the tables, widget names, captions, error messages, header fields, line-grid titles and
 * hidden, summed and read-only columns, and the product picker mode and party kind. create() calls
 * setup() again for each page it makes, so pages share no setup state.
 */
#include "ui/orders/XsddForm.h"

#include "core/masterdata/CustomerNames.h"
#include "core/app/AppContext.h"

namespace XsddForm {

DocumentPageSetup setup()
{
    using Kind = DocumentField::Kind;
    // Members not assigned below keep the defaults a fresh DocumentPageSetup has.
    DocumentPageSetup s;
    s.tables = &DocumentTables::salesOrders();
    s.objectName = QStringLiteral("xsddForm");
    s.caption = QStringLiteral("销售订单");
    s.lineGridName = QStringLiteral("xsddgrid");
    // The hint breaks its lines with \r.
    s.lineGridHint = QStringLiteral("双击选择产品资料。\r鼠标右键、下箭头 \r增加。");
    s.listGridName = QStringLiteral("cdmxgrid");
    s.printCaption = QStringLiteral("打印销售单");
    s.importCaption = QStringLiteral("导入订单");
    s.missingNumber = QStringLiteral("订单号不能为空，请先按增加按钮！");
    s.missingParty = QStringLiteral("客户名称不能为空！");
    // Each entry gives the label, the column, the caption and the kind; a {} skips an optional
    // member and leaves its default. The 物料类别 choice lists its three options directly, while 业务员
    // and 付款方式 name their choice lists instead.
    s.fields = {
        {QStringLiteral("订单号"), QStringLiteral("cgno"), QStringLiteral("订单号"), Kind::Text},
        {QStringLiteral("订单日期"), QStringLiteral("ddrq"), QStringLiteral("订单日期"), Kind::Date, {}, {}, QStringLiteral("sdd")},
        {QStringLiteral("送货日期"), QStringLiteral("dhrq"), QStringLiteral("送货日期"), Kind::Date, {}, {}, QStringLiteral("sdh")},
        {QStringLiteral("客户编号"), QStringLiteral("custno"), QStringLiteral("客户编号"), Kind::PartyCode},
        {QStringLiteral("客户名称"), QStringLiteral("cust"), QStringLiteral("客户名称"), Kind::Party},
        {QStringLiteral("业务员"), QStringLiteral("ywy"), QStringLiteral("业务员"), Kind::Choice, QStringLiteral("业务员")},
        {QStringLiteral("付款方式"), QStringLiteral("fkfs"), QStringLiteral("付款方式"), Kind::Choice, QStringLiteral("付款方式")},
        {QStringLiteral("物料类别"), QStringLiteral("lb"), QStringLiteral("物料类别"), Kind::Choice, {},
         {QStringLiteral("原材料"), QStringLiteral("辅料"), QStringLiteral("产品")}, {}, true},
        {QStringLiteral("状态"), QStringLiteral("zt"), QStringLiteral("状态"), Kind::ReadOnly},
        {QStringLiteral("订单金额"), QStringLiteral("ddje"), QStringLiteral("订单金额"), Kind::ReadOnly},
        {QStringLiteral("备注"), QStringLiteral("bz"), QStringLiteral("备注"), Kind::Text},
    };
    // Pairs of a line column and the title shown for it, such as 折扣 shown as 折扣(%).
    s.lineTitles = {{QStringLiteral("折扣"), QStringLiteral("折扣(%)")},
                    {QStringLiteral("项次"), QStringLiteral("色号")},
                    {QStringLiteral("产品料号"), QStringLiteral("OK办")}};
    s.hiddenLineColumns = {QStringLiteral("件数"), QStringLiteral("重量"), QStringLiteral("项次"), QStringLiteral("产品料号"),
                           QStringLiteral("颜色")};
    s.lineSums = {QStringLiteral("件数"), QStringLiteral("重量"), QStringLiteral("数量"), QStringLiteral("金额")};
    // The clerk cannot type delivered and remaining quantities in the line grid.
    s.readOnlyLineColumns = {QStringLiteral("送货数量"), QStringLiteral("剩余数量")};
    s.hiddenListColumns = {QStringLiteral("物料类别")};
    // In SalesOrder mode, "确定" in the picker writes the ticked products into the order's lines and
    // emits copied().
    s.pickerMode = ProductPicker::Mode::SalesOrder;
    s.pickerModal = false;
    s.partyKind = PartyTableModel::Kind::Customers;
    return s;
}

DocumentPage *create(AppContext *context, QWidget *parent)
{
    return new DocumentPage(context, setup(), parent);
}

} // namespace XsddForm
