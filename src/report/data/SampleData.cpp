/*
 * Makes preview data for a report template. It first finds the data sets that master data bands
 * read. It then parses every text and barcode item for the data set fields it names. Each data set
 * found is filled with rows whose values come from value(), which picks a plausible value by the
 * field's name and the row number.
 */
#include "report/data/SampleData.h"

#include "core/common/CoreError.h"
#include "report/render/Expression.h"

#include <QSet>

namespace SampleData {

namespace {

// The three lists run in parallel: index i picks a product's name, spec and unit together, so all
// ten entries must stay aligned.
const QStringList productNames = {
    QStringLiteral("不锈钢六角螺栓"), QStringLiteral("镀锌平垫圈"),   QStringLiteral("尼龙防松螺母"),
    QStringLiteral("PVC给水管"),      QStringLiteral("铜球阀"),       QStringLiteral("内六角圆柱头螺钉"),
    QStringLiteral("膨胀螺丝"),       QStringLiteral("工业胶水"),     QStringLiteral("密封圈"),
    QStringLiteral("角码"),
};
const QStringList specs = {
    QStringLiteral("M8×30"), QStringLiteral("Φ10"), QStringLiteral("M10"), QStringLiteral("DN25 1.6MPa"),
    QStringLiteral("DN20"), QStringLiteral("M6×20"), QStringLiteral("M12×100"), QStringLiteral("500ml"),
    QStringLiteral("Φ32×3"), QStringLiteral("40×40"),
};
const QStringList units = {QStringLiteral("个"), QStringLiteral("包"), QStringLiteral("个"), QStringLiteral("米"),
                           QStringLiteral("只"), QStringLiteral("盒"), QStringLiteral("套"), QStringLiteral("瓶"),
                           QStringLiteral("个"), QStringLiteral("件")};

// For rows from 0 up, (row * 7) % 23 lies in 0..22, so quantities run from 2 to 24; row 3 gives 21
// + 2 = 23.
double quantity(int row) { return double((row * 7) % 23 + 2); }
// Row 3 gives 0.35 + (111 % 90 = 21) * 1.25 = 26.6.
double price(int row) { return 0.35 + ((row * 37) % 90) * 1.25; }

} // namespace

QVariant value(const QString &field, int row)
{
    // i cycles through the ten products, so row 12 uses index 2, the same as row 2.
    const int i = row % productNames.size();
    if (field == QStringLiteral("数量") || field == QStringLiteral("件数"))
        return quantity(row);
    if (field == QStringLiteral("售价") || field == QStringLiteral("单价") || field == QStringLiteral("含税单价"))
        return price(row);
    if (field == QStringLiteral("金额"))
        return quantity(row) * price(row);
    if (field == QStringLiteral("发货金额"))
        return 25680.5;
    if (field == QStringLiteral("收款金额"))
        return 20000.0;
    if (field == QStringLiteral("欠款金额"))
        return 5680.5;
    if (field == QStringLiteral("订单金额") || field == QStringLiteral("总金额"))
        return 3456.78;
    // Fields naming a customer or supplier are excluded here so that 客户名称 and 供应商名称 reach their
    // own exact checks further down, instead of getting a product name.
    if (field.contains(QStringLiteral("名称")) && !field.contains(QStringLiteral("客户"))
        && !field.contains(QStringLiteral("供应商")))
        return productNames.at(i);
    if (field == QStringLiteral("规格型号") || field == QStringLiteral("规格"))
        return specs.at(i);
    if (field == QStringLiteral("单位"))
        return units.at(i);
    if (field.contains(QStringLiteral("编号")) || field == QStringLiteral("条码"))
        return QStringLiteral("69012345%1").arg(1000 + i * 37 % 1000, 4, 10, QLatin1Char('0'));
    if (field == QStringLiteral("客户名称"))
        return QStringLiteral("东方五金机电有限公司");
    if (field == QStringLiteral("供应商名称"))
        return QStringLiteral("南山紧固件厂");
    if (field.contains(QStringLiteral("地址")))
        return QStringLiteral("工业大道中段128号");
    if (field == QStringLiteral("联系人"))
        return QStringLiteral("王经理");
    if (field.contains(QStringLiteral("电话")) || field == QStringLiteral("手机"))
        return QStringLiteral("138 0000 1234");
    if (field.contains(QStringLiteral("日期")))
        return QStringLiteral("2024-03-%1").arg(row % 28 + 1, 2, 10, QLatin1Char('0'));
    if (field.contains(QStringLiteral("单号")) || field == QStringLiteral("订单号"))
        return QStringLiteral("SH2403%1").arg(row + 1, 4, 10, QLatin1Char('0'));
    if (field == QStringLiteral("颜色"))
        return QStringLiteral("银色");
    if (field == QStringLiteral("备注"))
        return row % 3 == 0 ? QStringLiteral("加急") : QString();
    if (field == QStringLiteral("业务员") || field == QStringLiteral("采购员"))
        return QStringLiteral("李明");
    // Any other field gets its name followed by the row counted from 1; 型号 at row 4 gives 型号5.
    return QStringLiteral("%1%2").arg(field).arg(row + 1);
}

QHash<QString, DataSet> forTemplate(const ReportTemplate &report, int masterRows)
{
    // Only master data bands with a named data set count, and a data set named by several bands is
    // kept once.
    QSet<QString> masters;
    for (const ReportBand &band : report.bands) {
        if (band.type == ReportBand::Type::MasterData && !band.dataSet.isEmpty())
            masters.insert(band.dataSet);
    }
    QHash<QString, QStringList> fields;
    for (const ReportBand &band : report.bands) {
        for (const ReportItem &item : band.items) {
            if (item.kind != ReportItem::Kind::Text && item.kind != ReportItem::Kind::Barcode)
                continue;
            try {
                // Fields are kept per data set in first-seen order, without duplicates. A data set
                // that no text names gets no entry, even when a master band reads it.
                for (const auto &[dataSet, field] : TextExpression::parse(item.text).fields()) {
                    if (!fields[dataSet].contains(field))
                        fields[dataSet].append(field);
                }
            } catch (const CoreError &) {
                // A text being edited may not parse yet; it simply gets no sample.
            }
        }
    }
    QHash<QString, DataSet> sets;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        DataSet set;
        // With the default of 8, a master data set gets rows 0 to 7 and any other data set gets
        // only row 0. A masterRows of zero or less leaves master sets with no rows.
        const int rows = masters.contains(it.key()) ? masterRows : 1;
        for (int row = 0; row < rows; ++row) {
            QVariantMap values;
            for (const QString &field : it.value())
                values.insert(field, value(field, row));
            set.appendRow(values);
        }
        sets.insert(it.key(), set);
    }
    return sets;
}

} // namespace SampleData
