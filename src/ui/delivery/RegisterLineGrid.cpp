#include "ui/delivery/RegisterLineGrid.h"

#include "core/delivery/LineColumns.h"
#include "core/delivery/NoteLinesModel.h"

namespace {

// The register shows a stored note's lines in the line grids' order, without 条码, the loose-unit
// columns 散数单价, 单位数量, 散数单位 and the order links 单据编号, 订单号.
bool hiddenInRegister(const QString &field)
{
    static const QStringList hidden = {QStringLiteral("条码"), QStringLiteral("散数单价"), QStringLiteral("单位数量"),
                                       QStringLiteral("散数单位"), QStringLiteral("单据编号"), QStringLiteral("订单号")};
    return hidden.contains(field);
}

} // namespace

RegisterLineGrid::RegisterLineGrid(NoteLinesModel *lines, QWidget *parent)
    : DataGrid(parent), m_lines(lines)
{
    setObjectName(QStringLiteral("cpgrid"));
    setSourceModel(lines);
    QStringList shown;
    for (const QString &field : LineColumns::gridOrder()) {
        if (hiddenInRegister(field))
            continue;
        shown << field;
        if (LineColumns::title(field) != field)
            setColumnTitle(field, LineColumns::title(field));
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
