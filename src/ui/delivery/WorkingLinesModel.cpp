#include "ui/delivery/WorkingLinesModel.h"

#include "core/common/CoreError.h"
#include "core/delivery/NoteTotals.h"
#include "core/delivery/WorkingLines.h"
#include "ui/widgets/DataGrid.h"

WorkingLinesModel::WorkingLinesModel(const QSqlDatabase &db, QObject *parent)
    : QAbstractTableModel(parent), m_db(db)
{
}

const QStringList &WorkingLinesModel::fields()
{
    static const QStringList list = {
        QStringLiteral("商品编号"), QStringLiteral("名称"), QStringLiteral("规格型号"), QStringLiteral("颜色"),
        QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("售价"), QStringLiteral("折扣"),
        QStringLiteral("金额"), QStringLiteral("备注"), QStringLiteral("产地"), QStringLiteral("类别"),
        QStringLiteral("条码"), QStringLiteral("散数"), QStringLiteral("散数单价"), QStringLiteral("其它1"),
        QStringLiteral("其它2"), QStringLiteral("其它3"), QStringLiteral("税率"), QStringLiteral("含税单价"),
        QStringLiteral("税额"), QStringLiteral("单位数量"), QStringLiteral("散数单位"), QStringLiteral("采购单号"),
        QStringLiteral("长"), QStringLiteral("宽"), QStringLiteral("高"), QStringLiteral("参数1"),
        QStringLiteral("参数2"), QStringLiteral("平方价"), QStringLiteral("面积"), QStringLiteral("单据编号"),
        QStringLiteral("订单号")};
    return list;
}

void WorkingLinesModel::setCustomer(const QString &customerName, const QVariant &customerPsid)
{
    m_customer = customerName;
    m_psid = customerPsid;
    reload();
}

void WorkingLinesModel::reload()
{
    const QList<QVariantMap> rows = m_customer.isNull() ? QList<QVariantMap>() : WorkingLines::load(m_db, {m_customer, m_psid});
    if (rows.size() == m_rows.size()) {
        m_rows = rows;
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    } else {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    emit linesChanged();
}

QVariant WorkingLinesModel::lineId(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(QStringLiteral("id")) : QVariant();
}

int WorkingLinesModel::rowOfLine(const QVariant &lineId) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).value(QStringLiteral("id")) == lineId)
            return i;
    }
    return -1;
}

int WorkingLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WorkingLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(fields().size());
}

QVariant WorkingLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant value = m_rows.at(index.row()).value(fields().at(index.column()));
    if (role == Qt::EditRole)
        return value;
    if (role == Qt::DisplayRole) {
        if (value.isNull())
            return QString();
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return NoteTotals::plainText(value.toDouble());
        return value;
    }
    if (role == Qt::TextAlignmentRole && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant WorkingLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= fields().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString field = fields().at(section);
    if (role == DataGrid::FieldNameRole)
        return field;
    if (role == Qt::DisplayRole) {
        static const QHash<QString, QString> titles = {
            {QStringLiteral("商品编号"), QStringLiteral("产品编号/条码")}, {QStringLiteral("名称"), QStringLiteral("产品名称")},
            {QStringLiteral("售价"), QStringLiteral("单价")}, {QStringLiteral("折扣"), QStringLiteral("折扣(%)")},
            {QStringLiteral("税率"), QStringLiteral("税率(%)")}};
        return titles.value(field, field);
    }
    return {};
}

Qt::ItemFlags WorkingLinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const QString field = fields().value(index.column());
    if (field == QStringLiteral("数量") || field == QStringLiteral("其它1"))
        f |= Qt::ItemIsEditable;
    return f;
}

bool WorkingLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString field = fields().at(index.column());
    const QVariant id = lineId(index.row());
    try {
        if (field == QStringLiteral("其它1")) {
            WorkingLines::changePriceLevel(m_db, id, value.toString());
        } else {
            bool ok = true;
            const std::optional<double> number = NoteTotals::parseBox(value.toString(), &ok);
            if (!ok) {
                emit failed(QStringLiteral("“%1”不是有效的数量。").arg(value.toString()));
                return false;
            }
            WorkingLines::setValue(m_db, id, field, number ? QVariant(*number) : QVariant(QMetaType(QMetaType::Double)));
        }
    } catch (const CoreError &e) {
        emit failed(QStringLiteral("数据保存不成功！\n") + e.userMessage());
        return false;
    }
    reload();
    return true;
}
