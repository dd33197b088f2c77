#include "ui/delivery/RegisterLineGrid.h"

#include "core/delivery/NoteLinesModel.h"

namespace {

struct ColumnTitle
{
    const char *field;
    const char *title; // empty: the field name
};

// The columns in their order; 条码, 散数单价, 单位数量, 散数单位 and the keys stay hidden.
const ColumnTitle lineColumns[] = {
    {"商品编号", "产品编号/条码"}, {"名称", "产品名称"}, {"规格型号", ""}, {"颜色", ""}, {"单位", ""},
    {"数量", ""}, {"售价", "单价"}, {"折扣", "折扣(%)"}, {"金额", ""}, {"备注", ""}, {"产地", ""},
    {"类别", ""}, {"散数", ""}, {"其它1", ""}, {"其它2", ""}, {"其它3", ""}, {"税率", "税率(%)"},
    {"含税单价", ""}, {"税额", ""}, {"采购单号", ""}, {"长", ""}, {"宽", ""}, {"高", ""}, {"参数1", ""},
    {"参数2", ""}, {"平方价", ""}, {"面积", ""}};

} // namespace

RegisterLineGrid::RegisterLineGrid(NoteLinesModel *lines, QWidget *parent)
    : DataGrid(parent), m_lines(lines)
{
    setObjectName(QStringLiteral("cpgrid"));
    setSourceModel(lines);
    QStringList shown;
    for (const ColumnTitle &column : lineColumns) {
        const QString field = QString::fromUtf8(column.field);
        shown << field;
        if (*column.title)
            setColumnTitle(field, QString::fromUtf8(column.title));
    }
    showOnlyColumns(shown);
    setFooterText(QStringLiteral("单位"), QStringLiteral("合计："));
    setFooterSum(QStringLiteral("数量"));
    setFooterSum(QStringLiteral("金额"));
    setReadOnly(true);
}

void RegisterLineGrid::lock()
{
    m_lines->setEditable(false);
    setReadOnly(true);
}

void RegisterLineGrid::unlock()
{
    m_lines->setEditable(true);
    setReadOnly(false);
}
