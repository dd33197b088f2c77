/*
 * Configures the goods-receipt page (入库单) purely as data for the shared DocumentPage. setup()
 * fills a DocumentPageSetup with the receipt tables, the control and grid object names, the
 * messages, the header fields and the line and list column tweaks. create() builds a DocumentPage
 * from a fresh setup on each call.
 */
#include "ui/orders/CginForm.h"

#include "core/app/AppContext.h"
#include "core/orders/Documents.h"

namespace CginForm {

DocumentPageSetup setup()
{
    using Kind = DocumentField::Kind;
    DocumentPageSetup s;
    s.tables = &DocumentTables::goodsReceipts();
    s.objectName = QStringLiteral("cginForm");
    s.caption = QStringLiteral("入库单");
    s.lineGridName = QStringLiteral("cgingrid");
    s.lineGridHint = QStringLiteral("双击选择物料资料。\r鼠标右键、下箭头 \r增加。");
    s.listGridName = QStringLiteral("cdmxgrid");
    s.quickInputName = QStringLiteral("cisp");
    s.cancelLogText = QStringLiteral("采购管理-采购进货-取消");
    s.printCaption = QStringLiteral("打印入库单");
    s.missingNumber = QStringLiteral("单号不能为空，请先按增加按钮！");
    s.missingParty = QStringLiteral("供应商名称不能为空！");
    // Each header field gives its column, its control's object name, its caption and its kind.
    // Choice fields take their items from a named look-up category (采购员, 付款方式) or from a fixed
    // list (物料类别). Date fields also name their date picker.
    s.fields = {
        {QStringLiteral("状态"), QStringLiteral("zt"), QStringLiteral("状 态"), Kind::ReadOnly},
        {QStringLiteral("订单号"), QStringLiteral("cgno"), QStringLiteral("单号"), Kind::Text},
        {QStringLiteral("订单日期"), QStringLiteral("ddrq"), QStringLiteral("进货日期"), Kind::Date, {}, {}, QStringLiteral("sdd")},
        {QStringLiteral("到货日期"), QStringLiteral("dhrq"), QStringLiteral("到货日期"), Kind::Date, {}, {}, QStringLiteral("sdh"), true},
        {QStringLiteral("供应商编号"), QStringLiteral("gysno"), QStringLiteral("供应商编号"), Kind::PartyCode},
        {QStringLiteral("供应商名称"), QStringLiteral("gys"), QStringLiteral("供应商名称"), Kind::Party},
        {QStringLiteral("采购员"), QStringLiteral("cgy"), QStringLiteral("采购员"), Kind::Choice, QStringLiteral("采购员")},
        {QStringLiteral("付款方式"), QStringLiteral("fkfs"), QStringLiteral("付款方式"), Kind::Choice, QStringLiteral("付款方式")},
        {QStringLiteral("物料类别"), QStringLiteral("lb"), QStringLiteral("物料类别"), Kind::Choice, {},
         {QStringLiteral("原材料"), QStringLiteral("辅料"), QStringLiteral("产品")}, {}, true},
        {QStringLiteral("订单金额"), QStringLiteral("ddje"), QStringLiteral("进货金额"), Kind::ReadOnly},
        {QStringLiteral("备注"), QStringLiteral("bz"), QStringLiteral("备 注"), Kind::Text},
    };
    // Keyed by line column; the value is the title shown in the grid.
    s.lineTitles = {{QStringLiteral("折扣"), QStringLiteral("折扣(%)")}};
    s.hiddenLineColumns = {QStringLiteral("件数"), QStringLiteral("重量")};
    // 件数 and 重量 keep footer sums even though the line above hides their columns.
    s.lineSums = {QStringLiteral("件数"), QStringLiteral("重量"), QStringLiteral("数量"), QStringLiteral("金额")};
    // These quantities are kept up by the notes that take from the receipt, so the clerk cannot
    // type them.
    s.readOnlyLineColumns = {QStringLiteral("送货数量"), QStringLiteral("剩余数量")};
    s.hiddenListColumns = {QStringLiteral("到货日期")};
    // The list shows the order date and amount columns under receipt titles.
    s.listTitles = {{QStringLiteral("订单日期"), QStringLiteral("入库日期")}, {QStringLiteral("订单金额"), QStringLiteral("入库金额")}};
    s.pickerMode = ProductPicker::Mode::GoodsReceipt;
    // True makes the product picker run as a modal dialog (exec) rather than a free window.
    s.pickerModal = true;
    s.partyKind = PartyTableModel::Kind::Suppliers;
    return s;
}

DocumentPage *create(AppContext *context, QWidget *parent)
{
    return new DocumentPage(context, setup(), parent);
}

} // namespace CginForm
