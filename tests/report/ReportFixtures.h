/*
 * Builds the templates and data sets that the report tests share. text() and band() build one item
 * and one band each, and deliveryNote() puts them together into a four-band note. Its item
 * expressions read the data sets "xhbdbst" and "sdbst", which the tests fill from header() and
 * lines(). Tests bind those sets under the same names.
 */
#pragma once

#include "report/data/DataSet.h"
#include "report/template/ReportTemplate.h"

// Small templates and data shared by the report tests.
namespace ReportFixtures {

// format fills numberFormat. The note's amount items pass "%2.2n" here. Other items leave it
// empty.
inline ReportItem text(const QString &name, double x, double y, double width, double height, const QString &content,
                       const QString &format = QString())
{
    ReportItem item;
    item.kind = ReportItem::Kind::Text;
    item.name = name;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.text = content;
    item.numberFormat = format;
    return item;
}

inline ReportBand band(ReportBand::Type type, double height, QList<ReportItem> items, const QString &dataSet = {})
{
    ReportBand b;
    b.type = type;
    // The name comes only from the band type's int value. Two bands of one type in a template
    // therefore get the same name.
    b.name = QStringLiteral("band%1").arg(int(type));
    b.height = height;
    b.dataSet = dataSet;
    b.items = items;
    return b;
}

// A note on a 241 × 140 mm form: 130 mm printable, 30 mm header and 8 mm footer leave
// room for 15 lines of 6 mm on each page.
inline ReportTemplate deliveryNote()
{
    ReportTemplate t;
    t.page = PageSetup{241, 140, false, 5, 5, 5, 5};
    // The header (30 mm) and footer (8 mm) leave 92 mm of the 130 mm printable height, which holds
    // 15 lines of 6 mm. So 40 lines take three pages (15, 15 and 10). The 12 mm summary still fits
    // under the last 10 lines (60 mm).
    t.bands = {
        band(ReportBand::Type::PageHeader, 30,
             {text(QStringLiteral("gsmc"), 0, 0, 231, 10, QStringLiteral("送货单")),
              text(QStringLiteral("kh"), 0, 12, 120, 6, QStringLiteral("客户：[xhbdbst.\"客户名称\"]")),
              text(QStringLiteral("shdno"), 150, 12, 81, 6, QStringLiteral("No.0000"))}),
        band(ReportBand::Type::MasterData, 6,
             {text(QStringLiteral("xh"), 0, 0, 10, 6, QStringLiteral("[Line#]")),
              text(QStringLiteral("mc"), 10, 0, 60, 6, QStringLiteral("[sdbst.\"名称\"]")),
              text(QStringLiteral("memo22"), 70, 0, 30, 6, QStringLiteral("[sdbst.\"售价\"]"), QStringLiteral("%2.2n")),
              text(QStringLiteral("memo23"), 100, 0, 30, 6, QStringLiteral("[sdbst.\"金额\"]"), QStringLiteral("%2.2n"))},
             QStringLiteral("sdbst")),
        band(ReportBand::Type::Summary, 12,
             {text(QStringLiteral("memo29"), 0, 0, 100, 6, QStringLiteral("合计：[SUM(sdbst.\"金额\")]"), QStringLiteral("%2.2n")),
              text(QStringLiteral("dxje"), 0, 6, 200, 6, QStringLiteral("大写：[LTU(SUM(sdbst.\"金额\"))]"))}),
        band(ReportBand::Type::PageFooter, 8,
             {text(QStringLiteral("ym"), 0, 0, 100, 8, QStringLiteral("第[Page#]页 共[TotalPages#]页"))}),
    };
    return t;
}

// Lines named 品名1 … 品名n; line i costs i × 1.5 and there is one of each.
inline DataSet lines(int count)
{
    DataSet set;
    // Counting starts at 1, so the third line is 品名3 at 4.5. For n lines the amounts sum to
    // 1.5·n(n+1)/2, which is 1230 for 40 lines.
    for (int i = 1; i <= count; ++i) {
        set.appendRow({{QStringLiteral("名称"), QStringLiteral("品名%1").arg(i)},
                       {QStringLiteral("售价"), i * 1.5},
                       {QStringLiteral("数量"), 1.0},
                       {QStringLiteral("金额"), i * 1.5}});
    }
    return set;
}

inline DataSet header(const QString &customer = QStringLiteral("东方五金"))
{
    // Holds one row with the single column 客户名称, which the header's [xhbdbst."客户名称"] expression
    // reads.
    return DataSet({{{QStringLiteral("客户名称"), customer}}});
}

} // namespace ReportFixtures
