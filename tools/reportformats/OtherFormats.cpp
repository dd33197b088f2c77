/*
 * Builds the other shipped templates with FormBuilder: sales order, goods receipt, customer
 * statement (narrow or wide) and a sheet of barcode labels. The two order forms share orderForm,
 * which receives the headings, the head and lines data-set names, and the labels and fields that
 * differ between them. table() writes column titles into the current band and then opens the lines
 * band. totalsRow() must then run in a newly opened summary band, so callers open bands in that
 * order and later set heights through bands[0] and bands[2]. The labels sheet fills a single
 * ReportTitle band with a fixed grid.
 */
#include "OtherFormats.h"

#include "FormBuilder.h"

namespace OtherFormats {

namespace {

using H = ReportItem::HAlign;

// The column lists in this file have shares that add up to exactly 100 (orderForm's ten, and the
// statement's twelve or nine), so each table spans the full width.
struct Column
{
    QString title;
    double share;
    QString field; // field of the lines data set, or a full expression when it starts with '['
    H align;
    QString format;
};

// Titles in the page header, one framed row per line, totals in the summary.
void table(FormBuilder &f, const QString &lineSet, const QList<Column> &cols, double &headerY, double row, double font,
           const QString &headerName)
{
    Q_UNUSED(headerName);
    // Titles go into whatever band is current, the page header for every caller. headerY then
    // moves down one row, so the caller's header height includes them.
    const double W = f.width();
    double x = 0;
    for (const Column &c : cols) {
        ReportItem &head = f.cell(QString(), x, headerY, W * c.share / 100, row, c.title, font, H::Center);
        head.bold = true;
        head.fillColor = QStringLiteral("#e8e8e8");
        x += W * c.share / 100;
    }
    headerY += row;
    // The lines band is opened here, so the caller must open its summary band next, before placing
    // any totals.
    f.band(ReportBand::Type::MasterData, QStringLiteral("Lines"), row, lineSet);
    x = 0;
    for (const Column &c : cols) {
        // A bare field name is wrapped as lineSet."field". For example, 数量 with lineSet xdddbt
        // becomes [xdddbt."数量"], while [Line#] is kept unchanged.
        const QString content = c.field.startsWith(u'[') ? c.field
                                                          : QStringLiteral("[%1.\"%2\"]").arg(lineSet, c.field);
        f.cell(QString(), x, 0, W * c.share / 100, row, content, font, c.align, c.format).lineWidth = 0.15;
        x += W * c.share / 100;
    }
}

// Totals row under the table: 合计 across the leading columns, sums under 数量 and 金额.
double totalsRow(FormBuilder &f, const QString &lineSet, const QList<Column> &cols, double row, double font)
{
    // Cells are placed at y 0 of the current band, and the function returns row so the caller's
    // next offset starts below the totals.
    const double W = f.width();
    double x = 0;
    bool labelled = false;
    double labelEnd = 0;
    for (const Column &c : cols) {
        // Only fields named 数量 or 金额 get sums. The first of them also triggers the 合计 label,
        // spanning from 0 to that column's left edge. Columns before it get no cells of their own,
        // and columns after it get empty framed cells. In the statements, 单价 reads 售价 and is not
        // summed. If no column matches, nothing is drawn.
        if (c.field == QStringLiteral("数量") || c.field == QStringLiteral("金额")) {
            if (!labelled) {
                f.cell(QString(), 0, 0, x, row, QStringLiteral("合    计"), font, H::Center).bold = true;
                labelled = true;
                labelEnd = x;
            }
            ReportItem &sum = f.cell(QString(), x, 0, W * c.share / 100, row,
                                     QStringLiteral("[SUM(%1.\"%2\")]").arg(lineSet, c.field), font, H::Right, c.format);
            sum.bold = true;
        } else if (labelled) {
            f.cell(QString(), x, 0, W * c.share / 100, row, QString(), font, H::Left);
        }
        x += W * c.share / 100;
    }
    Q_UNUSED(labelEnd);
    return row;
}

// Draws the company name, then an address/phone/fax row, and advances y by 12*s.
void firmBlock(FormBuilder &f, double &y, double s)
{
    const double W = f.width();
    ReportItem &name = f.text(QStringLiteral("gsmc"), 0, y, W, 8 * s, QStringLiteral("公司名称"), 15 * s, H::Center);
    name.bold = true;
    y += 8 * s;
    f.text(QStringLiteral("gsdz"), 0, y, W * 0.5, 4 * s, QStringLiteral("地址"), 7.5 * s, H::Right);
    f.text(QStringLiteral("dhcz"), W * 0.5 + 2, y, W * 0.22, 4 * s, QStringLiteral("电话:"), 7.5 * s);
    f.text(QStringLiteral("cz"), W * 0.72 + 2, y, W * 0.28 - 2, 4 * s, QStringLiteral("传真:"), 7.5 * s);
    y += 4 * s;
}

// Shared layout for the order-type forms: a fixed 241×140 page with 12 side and 5 top/bottom
// margins, at scale 1.
ReportTemplate orderForm(const QString &title, const QString &heading, const QString &head, const QString &lines,
                         const QString &partyLabel, const QString &partyField, const QString &dateLabel,
                         const QString &dueLabel, const QString &dueField, const QString &staffLabel,
                         const QString &staffField, const QString &signLabel)
{
    FormBuilder f(title, 241, 140, 12, 5, 12, 5);
    const double W = f.width();
    const double s = 1.0;
    const double font = 9;
    const double row = 5.5;
    f.band(ReportBand::Type::PageHeader, QStringLiteral("PageHeader"), 0);
    double y = 0;
    firmBlock(f, y, s);
    ReportItem &t = f.text(QString(), W * 0.3, y, W * 0.4, 7, heading, 14, H::Center);
    t.bold = true;
    f.line(W * 0.4, y + 6.6, W * 0.2, 0);
    f.text(QString(), W * 0.72, y, 14, 7, QStringLiteral("单号："), font);
    // The order number is read from the head data set's 订单号 field and shown in bold red.
    ReportItem &no = f.text(QString(), W * 0.72 + 14, y, W * 0.28 - 14, 7, QStringLiteral("[%1.\"订单号\"]").arg(head), 10);
    no.bold = true;
    no.color = QStringLiteral("#c00000");
    y += 7.5;
    // Draws a label followed by a bottom-ruled value box at the current y. An empty name gets a
    // generated one, and an empty value leaves the box blank, as for gystel and gysfax.
    const auto field = [&](double x, double w, const QString &label, double labelW, const QString &name,
                           const QString &value) {
        f.text(QString(), x, y, labelW, row, label, font);
        ReportItem &v = f.text(name, x + labelW, y, w - labelW, row, value, font);
        v.frameSides = ReportItem::FrameBottom;
        v.lineWidth = 0.15;
    };
    field(0, W * 0.48, partyLabel, 17, QString(), QStringLiteral("[%1.\"%2\"]").arg(head, partyField));
    field(W * 0.5, W * 0.24, QStringLiteral("电话："), 10, QStringLiteral("gystel"), QString());
    field(W * 0.76, W * 0.24, QStringLiteral("传真："), 10, QStringLiteral("gysfax"), QString());
    y += row;
    field(0, W * 0.24, dateLabel, 17, QString(), QStringLiteral("[%1.\"订单日期\"]").arg(head));
    field(W * 0.26, W * 0.22, dueLabel, 17, QString(), QStringLiteral("[%1.\"%2\"]").arg(head, dueField));
    field(W * 0.5, W * 0.24, staffLabel, 14, QString(), QStringLiteral("[%1.\"%2\"]").arg(head, staffField));
    field(W * 0.76, W * 0.24, QStringLiteral("付款："), 10, QString(), QStringLiteral("[%1.\"付款方式\"]").arg(head));
    y += row + 1;

    const QList<Column> cols = {
        {QStringLiteral("序号"), 5, QStringLiteral("[Line#]"), H::Center, {}},
        {QStringLiteral("产品编号"), 12, QStringLiteral("产品编号"), H::Left, {}},
        {QStringLiteral("产品名称"), 21, QStringLiteral("产品名称"), H::Left, {}},
        {QStringLiteral("规格"), 13, QStringLiteral("规格"), H::Left, {}},
        {QStringLiteral("颜色"), 6, QStringLiteral("颜色"), H::Center, {}},
        {QStringLiteral("单位"), 5.5, QStringLiteral("单位"), H::Center, {}},
        {QStringLiteral("数量"), 8.5, QStringLiteral("数量"), H::Right, {}},
        {QStringLiteral("单价"), 9, QStringLiteral("单价"), H::Right, QStringLiteral("%2.2n")},
        {QStringLiteral("金额"), 11, QStringLiteral("金额"), H::Right, QStringLiteral("%2.2n")},
        {QStringLiteral("备注"), 9, QStringLiteral("备注"), H::Left, {}},
    };
    // table() advances y past the title row, so y ends as the page-header height stored in
    // bands[0].
    table(f, lines, cols, y, row, font, head);

    f.band(ReportBand::Type::Summary, QStringLiteral("Summary"), 0);
    // In this column list, 合计 spans the first six columns (62.5% of W), with sums under 数量 and 金额
    // and blank framed cells under 单价 and 备注.
    double sy = totalsRow(f, lines, cols, row, font);
    // The amount in words spans the remaining 83% of the width.
    f.cell(QString(), 0, sy, W * 0.17, row, QStringLiteral("金额大写"), font, H::Center).bold = true;
    f.cell(QString(), W * 0.17, sy, W * 0.83, row, QStringLiteral("[LTU(SUM(%1.\"金额\"))]").arg(lines), font, H::Left)
        .bold = true;
    sy += row + 1;
    f.text(QString(), 0, sy, 11, 5, QStringLiteral("备注："), font);
    ReportItem &remark = f.text(QString(), 11, sy, W - 11, 8, QStringLiteral("[%1.\"备注\"]").arg(head), 8);
    remark.wordWrap = true;
    remark.vAlign = ReportItem::VAlign::Top;
    sy += 8;

    // Footer items lie between y 1 and 7, inside the fixed footer height of 8 set below.
    f.band(ReportBand::Type::PageFooter, QStringLiteral("PageFooter"), 0);
    f.text(QString(), 0, 1, 50, 6, QStringLiteral("制单："), font);
    f.text(QString(), W * 0.3, 1, 40, 6, QStringLiteral("审核："), font);
    f.text(QString(), W * 0.52, 1, 24, 6, signLabel, font);
    f.line(W * 0.52 + 24, 6, W * 0.2, 0, 0.2);
    f.text(QString(), W - 30, 1, 30, 6, QStringLiteral("第[Page#]页/共[TotalPages#]页"), 7.5, H::Right);

    ReportTemplate r = f.result();
    r.bands[0].height = y;
    r.bands[2].height = sy;
    r.bands[3].height = 8;
    return r;
}

} // namespace

// The sales order reads head set xdmdbt and lines set xdddbt, and its due date comes from 送货日期.
ReportTemplate salesOrder()
{
    return orderForm(QStringLiteral("销售单"), QStringLiteral("销  售  单"), QStringLiteral("xdmdbt"),
                     QStringLiteral("xdddbt"), QStringLiteral("客户名称："), QStringLiteral("客户名称"),
                     QStringLiteral("订单日期："), QStringLiteral("交货日期："), QStringLiteral("送货日期"),
                     QStringLiteral("业务员："), QStringLiteral("业务员"), QStringLiteral("客户确认："));
}

// The goods receipt reads cinmdbt and cinddbt and names the supplier through 供应商名称.
ReportTemplate goodsReceipt()
{
    return orderForm(QStringLiteral("入库单"), QStringLiteral("入  库  单"), QStringLiteral("cinmdbt"),
                     QStringLiteral("cinddbt"), QStringLiteral("供 应 商："), QStringLiteral("供应商名称"),
                     QStringLiteral("订单日期："), QStringLiteral("到货日期："), QStringLiteral("到货日期"),
                     QStringLiteral("采购员："), QStringLiteral("采购员"), QStringLiteral("仓库签收："));
}

// When wide is set, landscape is passed to the page setup and the twelve-column set is used.
// Otherwise the nine-column set drops product code, colour and salesperson. The template titles
// also differ.
ReportTemplate statement(bool wide)
{
    FormBuilder f(wide ? QStringLiteral("客户对账单2") : QStringLiteral("客户对账单"), 210, 297, 12, 10, 12, 10, wide);
    const double W = f.width();
    const double font = 9;
    const double row = 6;
    f.band(ReportBand::Type::PageHeader, QStringLiteral("PageHeader"), 0);
    double y = 0;
    ReportItem &name = f.text(QStringLiteral("gsmc"), 0, y, W, 9, QStringLiteral("公司名称"), 16, H::Center);
    name.bold = true;
    y += 9;
    f.text(QStringLiteral("dzdh"), 0, y, W, 4.5, QStringLiteral("地址:  电话:  传真:"), 8, H::Center);
    y += 5;
    ReportItem &title = f.text(QString(), W * 0.3, y, W * 0.4, 9, QStringLiteral("客 户 对 账 单"), 15, H::Center);
    title.bold = true;
    f.line(W * 0.38, y + 8.4, W * 0.24, 0, 0.3);
    f.line(W * 0.38, y + 9, W * 0.24, 0, 0.3);
    y += 10.5;
    const auto field = [&](double x, double w, const QString &label, double labelW, const QString &itemName) {
        f.text(QString(), x, y, labelW, row, label, font);
        ReportItem &v = f.text(itemName, x + labelW, y, w - labelW, row, QString(), font);
        v.frameSides = ReportItem::FrameBottom;
        v.lineWidth = 0.15;
    };
    field(0, W * 0.36, QStringLiteral("客户名称："), 18, QStringLiteral("kfmc"));
    field(W * 0.38, W * 0.2, QStringLiteral("电话："), 10, QStringLiteral("dh"));
    field(W * 0.6, W * 0.2, QStringLiteral("传真："), 10, QStringLiteral("cz"));
    field(W * 0.82, W * 0.18, QStringLiteral("联系人："), 14, QStringLiteral("lxr"));
    y += row;
    f.text(QStringLiteral("yf"), 0, y, W * 0.6, row, QString(), font);
    // The page number sits in the header row, beside the item named yf.
    f.text(QString(), W * 0.6, y, W * 0.4, row, QStringLiteral("第[Page#]页 共[TotalPages#]页"), 8, H::Right);
    y += row + 1;

    QList<Column> cols;
    if (wide) {
        cols = {
            {QStringLiteral("日期"), 8, QStringLiteral("日期2"), H::Center, {}},
            {QStringLiteral("送货单号"), 10, QStringLiteral("送货单号"), H::Left, {}},
            {QStringLiteral("产品编号"), 9.5, QStringLiteral("商品编号"), H::Left, {}},
            {QStringLiteral("产品名称"), 15, QStringLiteral("名称"), H::Left, {}},
            {QStringLiteral("规格型号"), 11, QStringLiteral("规格型号"), H::Left, {}},
            {QStringLiteral("颜色"), 5, QStringLiteral("颜色"), H::Center, {}},
            {QStringLiteral("单位"), 4.5, QStringLiteral("单位"), H::Center, {}},
            {QStringLiteral("数量"), 7, QStringLiteral("数量"), H::Right, {}},
            {QStringLiteral("单价"), 7, QStringLiteral("售价"), H::Right, QStringLiteral("%2.2n")},
            {QStringLiteral("金额"), 8.5, QStringLiteral("金额"), H::Right, QStringLiteral("%2.2n")},
            {QStringLiteral("业务员"), 5.5, QStringLiteral("业务员"), H::Center, {}},
            {QStringLiteral("备注"), 9, QStringLiteral("备注"), H::Left, {}},
        };
    } else {
        cols = {
            {QStringLiteral("日期"), 11, QStringLiteral("日期2"), H::Center, {}},
            {QStringLiteral("送货单号"), 14, QStringLiteral("送货单号"), H::Left, {}},
            {QStringLiteral("产品名称"), 20, QStringLiteral("名称"), H::Left, {}},
            {QStringLiteral("规格型号"), 13, QStringLiteral("规格型号"), H::Left, {}},
            {QStringLiteral("单位"), 6, QStringLiteral("单位"), H::Center, {}},
            {QStringLiteral("数量"), 8, QStringLiteral("数量"), H::Right, {}},
            {QStringLiteral("单价"), 9, QStringLiteral("售价"), H::Right, QStringLiteral("%2.2n")},
            {QStringLiteral("金额"), 11, QStringLiteral("金额"), H::Right, QStringLiteral("%2.2n")},
            {QStringLiteral("备注"), 8, QStringLiteral("备注"), H::Left, {}},
        };
    }
    // The empty last argument is the headerName parameter.
    table(f, QStringLiteral("dzdbdst"), cols, y, row, font, QString());

    f.band(ReportBand::Type::Summary, QStringLiteral("Summary"), 0);
    double sy = totalsRow(f, QStringLiteral("dzdbdst"), cols, row, font);
    sy += 2;
    // The three totals come from the skdbt data set, not from the lines set summed above.
    const QStringList labels = {QStringLiteral("发货总额：￥[skdbt.\"发货金额\"]"),
                                QStringLiteral("收款总额：￥[skdbt.\"收款金额\"]"),
                                QStringLiteral("欠款总额：￥[skdbt.\"欠款金额\"]")};
    for (int i = 0; i < 3; ++i) {
        ReportItem &t = f.text(QString(), W * i / 3, sy, W / 3, row, labels.at(i), 10);
        t.bold = true;
        // The number format is set on items whose text mixes a label with an expression.
        t.numberFormat = QStringLiteral("%2.2n");
    }
    sy += row;
    f.text(QString(), 0, sy, W, row, QStringLiteral("欠款金额大写：[LTU(skdbt.\"欠款金额\")]"), font);
    sy += row;
    ReportItem &note = f.text(QString(), 0, sy, W, 9,
                              QStringLiteral("请贵公司核对以上账目，如有异议请于收到本对账单后七日内提出，逾期视为确认。"
                                             "核对无误请签章后回传。"),
                              8);
    note.wordWrap = true;
    note.vAlign = ReportItem::VAlign::Top;
    // Signatures stay in the summary band, since this template creates no page footer; only bands
    // 0 and 2 get heights.
    sy += 9;
    f.text(QString(), 0, sy, 40, 7, QStringLiteral("制表："), font);
    f.text(QString(), W * 0.35, sy, 40, 7, QStringLiteral("审核："), font);
    f.text(QString(), W * 0.65, sy, 24, 7, QStringLiteral("客户签章："), font);
    f.line(W * 0.65 + 24, sy + 6, W * 0.35 - 24, 0, 0.2);
    sy += 8;

    ReportTemplate r = f.result();
    r.bands[0].height = y;
    r.bands[2].height = sy;
    return r;
}

// Lays out 4×15 = 60 labels in one ReportTitle band. 287 is 297 minus both 5 mm margins, so each
// cell is 287/15 ≈ 19.13 high.
ReportTemplate labels()
{
    FormBuilder f(QStringLiteral("条码标签"), 210, 297, 5, 5, 5, 5);
    const int columns = 4;
    const int rows = 15;
    const double cw = f.width() / columns;
    const double ch = 287.0 / rows;
    f.band(ReportBand::Type::ReportTitle, QStringLiteral("Labels"), 287);
    for (int n = 1; n <= columns * rows; ++n) {
        // Labels are numbered row by row. For example, n = 6 gives column (5 % 4) = 1 and row (5 /
        // 4) = 1.
        const double x = ((n - 1) % columns) * cw;
        const double y = ((n - 1) / columns) * ch;
        const QString k = QString::number(n);
        // Item names carry the label number, e.g. mc6 and barcode6. Every label binds the same
        // tmbdst fields.
        ReportItem &name = f.text(QStringLiteral("mc") + k, x + 1, y + 0.8, cw - 2, 3.6, QStringLiteral("[tmbdst.\"名称\"]"),
                                  7, H::Center);
        name.bold = true;
        f.barcode(QStringLiteral("barcode") + k, x + 4, y + 4.6, cw - 8, 9.2, QStringLiteral("[tmbdst.\"条码\"]"),
                  ReportItem::Symbology::Code128, true);
        f.text(QStringLiteral("sj") + k, x + 4, y + 14.2, 14, 3.6, QStringLiteral("售价："), 7);
        // The price value runs from x+18 to x+cw-12, and the 元 label starts right where it ends.
        f.text(QStringLiteral("je") + k, x + 18, y + 14.2, cw - 30, 3.6, QStringLiteral("[tmbdst.\"售价\"]"), 8, H::Right)
            .numberFormat = QStringLiteral("%2.2n");
        f.text(QStringLiteral("y") + k, x + cw - 12, y + 14.2, 8, 3.6, QStringLiteral("元"), 7);
    }
    return f.result();
}

} // namespace OtherFormats
