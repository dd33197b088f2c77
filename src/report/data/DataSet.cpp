/*
 * Builds report rows as maps from field name to value, from a SQL query or from an item model, and
 * reads them back by row and field name, with a sum of one field over all rows.
 */
#include "report/data/DataSet.h"

#include "core/db/Sql.h"

#include <QAbstractItemModel>
#include <QSqlQuery>

DataSet DataSet::fromQuery(QSqlQuery &query)
{
    DataSet set;
    set.m_rows = Sql::rowMaps(query);
    return set;
}

DataSet DataSet::fromModel(const QAbstractItemModel &model)
{
    DataSet set;
    QStringList names;
    for (int column = 0; column < model.columnCount(); ++column)
        names << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int row = 0; row < model.rowCount(); ++row) {
        QVariantMap values;
        for (int column = 0; column < names.size(); ++column)
            values.insert(names.at(column), model.index(row, column).data(Qt::EditRole));
        set.m_rows.append(values);
    }
    return set;
}

QVariant DataSet::value(qsizetype row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const QVariantMap &values = m_rows.at(row);
    const auto exact = values.constFind(field);
    if (exact != values.constEnd())
        return exact.value();
    // A QVariantMap iterates in key order, so when several keys differ from the field only in
    // case, the first of them in that order wins.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

double DataSet::sum(const QString &field) const
{
    double total = 0;
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        bool ok = false;
        // An out-of-range row or a missing field yields an invalid QVariant, whose conversion
        // fails, so it adds nothing.
        const double v = value(row, field).toDouble(&ok);
        if (ok)
            total += v;
    }
    return total;
}
