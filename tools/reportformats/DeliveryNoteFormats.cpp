/*
 * Builds one delivery-note report template from a Layout by placing items through a FormBuilder
 * into four bands, created in this order: page header (firm block, title, customer fields, column
 * titles), master-data lines bound to the "sdbst" set, summary (totals, amount in words, balances,
 * remark) and page footer (signatures, date boxes, page number). Most sizes and fonts are
 * multiplied by l.scale, while compact, prices and dateParts choose which rows, columns and boxes
 * appear. Bands start at height 0 and get their real heights at the end from the running offsets
 * y, sy and footerHeight. Column left edges found while drawing the titles are reused for the line
 * cells and the totals.
 */
#include "DeliveryNoteFormats.h"

#include "FormBuilder.h"

namespace DeliveryNoteFormats {

namespace {

using H = ReportItem::HAlign;
// Data-set name bound to the lines band; the column field expressions name the same set.
const QString L = QStringLiteral("sdbst");

// One table column: share is its percentage of the printable width, field the cell expression,
// name the line cell's item name, and format its number format.
struct Column
{
    QString title;
    double share;
    QString field;
    H align;
    QString name;
    QString format;
};

// With prices, the name and spec columns narrow and 单价/金额 are inserted before 备注. The 备注 share is
// then set to whatever remains, so all shares sum to 100.
QList<Column> columns(bool prices)
{
    QList<Column> list = {
        {QStringLiteral("序号"), 4.5, QStringLiteral("[Line#]"), H::Center, QStringLiteral("xh"), {}},
        {QStringLiteral("产品编号"), 11.5, QStringLiteral("[sdbst.\"商品编号\"]"), H::Left, QStringLiteral("spbh"), {}},
        {QStringLiteral("产品名称"), prices ? 20.5 : 28.0, QStringLiteral("[sdbst.\"名称\"]"), H::Left, QStringLiteral("spmc"), {}},
        {QStringLiteral("规格型号"), prices ? 14.5 : 18.0, QStringLiteral("[sdbst.\"规格型号\"]"), H::Left, QStringLiteral("gg"), {}},
        {QStringLiteral("单位"), 5.5, QStringLiteral("[sdbst.\"单位\"]"), H::Center, QStringLiteral("dw"), {}},
        {QStringLiteral("数量"), 8.5, QStringLiteral("[sdbst.\"数量\"]"), H::Right, QStringLiteral("sl"), {}},
    };
    if (prices) {
        list.append({QStringLiteral("单价"), 9.5, QStringLiteral("[sdbst.\"售价\"]"), H::Right, QStringLiteral("memo22"),
                     QStringLiteral("%2.2n")});
        list.append({QStringLiteral("金额"), 11.5, QStringLiteral("[sdbst.\"金额\"]"), H::Right, QStringLiteral("memo23"),
                     QStringLiteral("%2.2n")});
    }
    list.append({QStringLiteral("备注"), 0, QStringLiteral("[sdbst.\"备注\"]"), H::Left, QStringLiteral("bz"), {}});
    // 备注 enters this loop with share 0, so used ends up as the sum of the other columns only.
    double used = 0;
    for (const Column &c : list)
        used += c.share;
    // Without prices, 4.5+11.5+28+18+5.5+8.5 = 76, so 备注 gets 24. With prices, the sum is 86 and
    // 备注 gets 14.
    list.last().share = 100 - used;
    return list;
}

} // namespace

ReportTemplate build(const Layout &l)
{
    // The side margin is passed for both left and right.
    FormBuilder f(l.title, l.paperWidth, l.paperHeight, l.marginSide, l.marginTop, l.marginSide, l.marginBottom);
    const double W = f.width();
    const double s = l.scale;
    // Row height and fonts scale together. For example, scale 0.8 gives a 4.4 row, a 7.2 font and
    // a 6 small font.
    const double row = 5.5 * s;
    const double smallFont = 7.5 * s;
    const double font = 9 * s;

    // Firm block: logo, name and barcode of the number on the first row, contacts below.
    const double hA = 9 * s, hB = 3.5 * s, hC = 4 * s;
    const double logoW = 20 * s;
    const double barW = 52 * s;
    // The middle block starts 2 past the logo and ends 4 before the barcode. Its right edge is
    // therefore midX + midW = W - barW - 4.
    const double midX = logoW + 2;
    const double midW = W - barW - 4 - midX;

    // Every item call goes into the last band added, and the heights set at the end use indices 0,
    // 2 and 3. This band order must therefore stay as it is.
    f.band(ReportBand::Type::PageHeader, QStringLiteral("PageHeader"), 0);
    // The logo spans all three firm rows, hA + hB + hC high.
    f.picture(QStringLiteral("gsbz"), 0, 0, logoW, hA + hB + hC);
    ReportItem &name = f.text(QStringLiteral("gsmc"), midX, 0, midW, hA, QStringLiteral("公司名称"), 16 * s, H::Center);
    name.bold = true;
    f.text(QStringLiteral("ywmc"), midX, hA, midW, hB, QString(), 6.5 * s, H::Center);
    // The barcode and the red number beside "No." both show the same 送货单号 field of xhbdbst.
    f.barcode(QStringLiteral("shdbc"), W - barW, 0.3, barW, hA - 2, QStringLiteral("[xhbdbst.\"送货单号\"]"));
    ReportItem &noLabel = f.text(QString(), W - barW, hA - 0.5, 10 * s, hB + 1, QStringLiteral("No."), 10 * s);
    noLabel.bold = true;
    ReportItem &number = f.text(QStringLiteral("shdno"), W - barW + 10 * s, hA - 0.5, barW - 10 * s, hB + 1,
                                QStringLiteral("[xhbdbst.\"送货单号\"]"), 11 * s);
    number.bold = true;
    number.color = QStringLiteral("#c00000");

    // Contact rows run under the number as well.
    double y = hA + hB;
    // Contact rows run from midX to the right edge, under the barcode area too. Their fractions
    // add to 1 on each row: 0.46+0.26+0.28 and 0.17+0.14+0.15+0.26+0.28.
    const double fullW = W - midX;
    f.text(QStringLiteral("gsdz"), midX, y, fullW * 0.46, hC, QStringLiteral("地址"), smallFont);
    f.text(QStringLiteral("dhcz"), midX + fullW * 0.46, y, fullW * 0.26, hC, QStringLiteral("电话:"), smallFont);
    f.text(QStringLiteral("cz"), midX + fullW * 0.72, y, fullW * 0.28, hC, QStringLiteral("传真:"), smallFont);
    y += hC;
    f.text(QStringLiteral("sj"), midX, y, fullW * 0.17, hC, QStringLiteral("手机:"), smallFont);
    f.text(QStringLiteral("lxr"), midX + fullW * 0.17, y, fullW * 0.14, hC, QStringLiteral("联系人:"), smallFont);
    f.text(QStringLiteral("qq"), midX + fullW * 0.31, y, fullW * 0.15, hC, QStringLiteral("QQ:"), smallFont);
    f.text(QStringLiteral("wz"), midX + fullW * 0.46, y, fullW * 0.26, hC, QStringLiteral("网址:"), smallFont);
    f.text(QStringLiteral("yx"), midX + fullW * 0.72, y, fullW * 0.28, hC, QStringLiteral("邮箱:"), smallFont);
    y += hC;

    // Title with the date on its right.
    const double hE = (l.compact ? 5.5 : 7) * s;
    ReportItem &title = f.text(QString(), W * 0.3, y, W * 0.4, hE, QStringLiteral("送  货  单"), 14 * s, H::Center);
    title.bold = true;
    // The two lines, 0.6 apart, form a double underline across the middle 24% of the width under
    // the title.
    f.line(W * 0.38, y + hE - 0.4, W * 0.24, 0, 0.3);
    f.line(W * 0.38, y + hE + 0.2, W * 0.24, 0, 0.3);
    f.text(QString(), W - barW, y, 11 * s, hE, QStringLiteral("日期："), font);
    f.text(QStringLiteral("shrq"), W - barW + 11 * s, y, barW - 11 * s, hE, QStringLiteral("[Date]"), font);
    // The extra 0.5 leaves a gap before the customer rows.
    y += hE + 0.5;

    // Customer block.
    const double hF = (l.compact ? 4.5 : 5.5) * s;
    // Draws a plain label, then a value box ruled only at the bottom. Because y is captured by
    // reference, each call uses the current row offset.
    const auto field = [&](double x, double w, const QString &label, const QString &value, double labelW) {
        f.text(QString(), x, y, labelW, hF, label, font);
        ReportItem &v = f.text(QString(), x + labelW, y, w - labelW, hF, value, font);
        v.frameSides = ReportItem::FrameBottom;
        v.lineWidth = 0.15;
    };
    field(0, W * 0.5, QStringLiteral("客户名称："), QStringLiteral("[xhbdbst.\"客户名称\"]"), 17 * s);
    field(W * 0.52, W * 0.22, QStringLiteral("联系人："), QStringLiteral("[xhbdbst.\"联系人\"]"), 13 * s);
    field(W * 0.76, W * 0.24, QStringLiteral("电话："), QStringLiteral("[xhbdbst.\"联系电话\"]"), 10 * s);
    y += hF;
    field(0, W * 0.5, QStringLiteral("送货地址："), QStringLiteral("[xhbdbst.\"送货地址\"]"), 17 * s);
    field(W * 0.52, W * 0.22, QStringLiteral("订单号："), QStringLiteral("[xhbdbst.\"订单号码\"]"), 13 * s);
    field(W * 0.76, W * 0.24, QStringLiteral("车牌："), QStringLiteral("[xhbdbst.\"送货车牌\"]"), 10 * s);
    y += hF + 1;

    // Column titles.
    const QList<Column> cols = columns(l.prices);
    // xs keeps each column's left edge. The line cells and the summary cells are placed from it,
    // so they line up with the titles.
    QList<double> xs;
    double x = 0;
    for (const Column &c : cols) {
        xs << x;
        // Title cells go into the page-header band, above the lines band, with a grey fill and
        // bold text.
        ReportItem &head = f.cell(QString(), x, y, W * c.share / 100, row, c.title, font, H::Center);
        head.bold = true;
        head.fillColor = QStringLiteral("#e8e8e8");
        x += W * c.share / 100;
    }
    y += row;

    // Lines.
    f.band(ReportBand::Type::MasterData, QStringLiteral("Lines"), row, L);
    for (int i = 0; i < cols.size(); ++i) {
        const Column &c = cols.at(i);
        ReportItem &cell = f.cell(c.name, xs.at(i), 0, W * c.share / 100, row, c.field, font, c.align, c.format);
        cell.lineWidth = 0.15;
    }

    // Totals, amount in capitals, balance and remarks.
    f.band(ReportBand::Type::Summary, QStringLiteral("Summary"), 0);
    double sy = 0;
    // Index 5 is 数量 in columns(), and with prices 6 and 7 are 单价 and 金额. The 合计 cell spans every
    // column left of 数量.
    const int qtyIndex = 5;
    ReportItem &total = f.cell(QString(), 0, sy, xs.at(qtyIndex), row, QStringLiteral("合    计"), font, H::Center);
    total.bold = true;
    f.cell(QStringLiteral("hjsl"), xs.at(qtyIndex), sy, W * cols.at(qtyIndex).share / 100, row,
           QStringLiteral("[SUM(sdbst.\"数量\")]"), font, H::Right);
    if (l.prices) {
        // This empty framed cell under 单价 keeps the totals row framed across the full width.
        f.cell(QString(), xs.at(6), sy, W * cols.at(6).share / 100, row, QString(), font, H::Right);
        ReportItem &sum = f.cell(QStringLiteral("memo29"), xs.at(7), sy, W * cols.at(7).share / 100, row,
                                 QStringLiteral("[SUM(sdbst.\"金额\")]"), font, H::Right, QStringLiteral("%2.2n"));
        sum.bold = true;
    }
    // The last cell runs from 备注's left edge to W, so the row ends exactly at the page width.
    f.cell(QString(), xs.last(), sy, W - xs.last(), row, QString(), font, H::Left);
    sy += row;

    // With prices, the words run from column 2 to the 单价 edge and the figures take the rest.
    // Without prices, the words cell would span to W but is hidden.
    const double capitalsW = l.prices ? xs.at(6) : W;
    if (l.prices)
        f.cell(QString(), 0, sy, xs.at(2), row, QStringLiteral("金额大写"), font, H::Center).bold = true;
    ReportItem &words = f.cell(QStringLiteral("dxje"), xs.at(2), sy, capitalsW - xs.at(2), row,
                               QStringLiteral("[LTU(SUM(sdbst.\"金额\"))]"), font, H::Left);
    words.bold = true;
    words.visible = l.prices;
    if (l.prices) {
        ReportItem &figures = f.cell(QStringLiteral("xje"), xs.at(6), sy, W - xs.at(6), row,
                                     QStringLiteral("￥[SUM(sdbst.\"金额\")]"), font, H::Left, QStringLiteral("%2.2f"));
        figures.bold = true;
    }
    // Without prices the words stay hidden and take no room.
    sy += (l.prices ? row : 0) + 0.8 * s;

    // hBal is the row height shared by the balance fields and the remark.
    const double hBal = (l.compact ? 4.2 : 5) * s;
    if (l.prices) {
        const QStringList labels = {QStringLiteral("上欠金额："), QStringLiteral("本次发货："),
                                    QStringLiteral("本次收款："), QStringLiteral("累计欠款：")};
        const QStringList names = {QStringLiteral("sqje"), QStringLiteral("bcje"), QStringLiteral("bcsk"),
                                   QStringLiteral("ljqk")};
        // The four fields take equal quarters. Each label is 17*s wide, and each value box ends
        // 2*s before the next quarter (W/4 - 19*s wide).
        for (int i = 0; i < 4; ++i) {
            const double bx = W * i / 4;
            f.text(QString(), bx, sy, 17 * s, hBal, labels.at(i), font);
            ReportItem &v = f.text(names.at(i), bx + 17 * s, sy, W / 4 - 19 * s, hBal, QString(), font);
            v.frameSides = ReportItem::FrameBottom;
            v.lineWidth = 0.15;
        }
        sy += hBal;
    }
    f.text(QString(), 0, sy, 11 * s, hBal, QStringLiteral("备注："), font);
    // The remark box is 1.6 rows high outside compact mode. sy advances by the same amount, so the
    // summary band height covers it.
    ReportItem &remark = f.text(QStringLiteral("shdbz"), 11 * s, sy, W - 11 * s, hBal * (l.compact ? 1 : 1.6),
                                QString(), smallFont);
    remark.wordWrap = true;
    remark.vAlign = ReportItem::VAlign::Top;
    sy += hBal * (l.compact ? 1 : 1.6);

    // Signatures and page number.
    f.band(ReportBand::Type::PageFooter, QStringLiteral("PageFooter"), 0);
    const double hG = (l.compact ? 5 : 6) * s;
    const double gy = 0.8;
    f.text(QString(), 0, gy, 11 * s, hG, QStringLiteral("制单："), font);
    f.text(QStringLiteral("kdr"), 11 * s, gy, W * 0.17 - 11 * s, hG, QString(), font);
    f.text(QString(), W * 0.19, gy, 11 * s, hG, QStringLiteral("送货："), font);
    f.text(QStringLiteral("shr"), W * 0.19 + 11 * s, gy, W * 0.15 - 11 * s, hG, QString(), font);
    f.text(QString(), W * 0.36, gy, 26 * s, hG, QStringLiteral("收货单位签章："), font);
    // The signature rule is shorter when date boxes follow it, leaving room for them on the same
    // row.
    const double signW = l.dateParts ? W * 0.2 : W * 0.25;
    f.line(W * 0.36 + 26 * s, gy + hG - 1, signW, 0, 0.2);
    if (l.dateParts) {
        // Two-digit date parts after a printed "20": the form's 送货日期 boxes.
        const double u = 5 * s;
        // The date boxes start 2 past the end of the signature rule.
        double fx = W * 0.36 + 26 * s + signW + 2;
        f.text(QString(), fx, gy, 5.5 * s, hG, QStringLiteral("20"), font, H::Right);
        fx += 5.5 * s;
        // Each part gets a bottom-ruled box named yy, mm or dd, u wide, then a 5*s unit label. At
        // scale 1 the three pairs take 30 after the 5.5-wide "20".
        for (const auto &[name, unit] : {std::pair{"yy", "年"}, std::pair{"mm", "月"}, std::pair{"dd", "日"}}) {
            f.text(QString::fromLatin1(name), fx, gy, u, hG, QString(), font, H::Center).frameSides =
                ReportItem::FrameBottom;
            f.text(QString(), fx + u, gy, 5 * s, hG, QString::fromUtf8(unit), font);
            fx += u + 5 * s;
        }
    }
    // The footer height covers the signature row, including its 0.8 top gap.
    double footerHeight = gy + hG;
    // Compact mode puts the page number beside the signatures. Otherwise, a copies note and the
    // page number go on an extra 3.5*s row below, which is added to the height.
    if (l.compact) {
        f.text(QStringLiteral("ym"), W - 26 * s, gy, 26 * s, hG, QStringLiteral("第[Page#]页/共[TotalPages#]页"),
               smallFont, H::Right);
    } else {
        f.text(QString(), W * 0.2, footerHeight, W * 0.6, 3.5 * s,
               QStringLiteral("第一联 白：存根　第二联 红：客户　第三联 黄：回单"), 6.5 * s, H::Center)
            .color = QStringLiteral("#555555");
        f.text(QStringLiteral("ym"), W - 30 * s, footerHeight, 30 * s, 3.5 * s,
               QStringLiteral("第[Page#]页/共[TotalPages#]页"), 6.5 * s, H::Right);
        footerHeight += 3.5 * s;
    }

    // Only header, summary and footer heights are patched here. The Lines band (index 1) keeps the
    // row height given when it was created.
    ReportTemplate t = f.result();
    t.bands[0].height = y;
    t.bands[2].height = sy;
    t.bands[3].height = footerHeight;
    return t;
}

} // namespace DeliveryNoteFormats
