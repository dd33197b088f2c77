#include "core/accounts/ResultListModel.h"

#include "core/db/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

ResultListModel::ResultListModel(const QSqlDatabase &db, QObject *parent)
    : QSqlQueryModel(parent), m_db(db)
{
}

void ResultListModel::setStatement(const BoundSql &statement)
{
    // The model walks back and forth over its rows: not a forward-only query.
    QSqlQuery query = Sql::prepare(m_db, statement.fullText());
    query.setForwardOnly(false);
    for (const auto &[name, value] : statement.values)
        query.bindValue(name, value);
    Sql::execPrepared(query);
    setQuery(std::move(query));
    m_statement = statement;
}

void ResultListModel::showColumnsOf(const BoundSql &statement)
{
    // The same columns without a row, so the grid keeps its layout; the engine stops at the false
    // condition before it reads a row.
    BoundSql none = statement;
    none.sql = QStringLiteral("SELECT * FROM (%1) AS shown WHERE 1 = 0").arg(statement.sql);
    none.orderBy.clear();
    none.sums.reset();
    none.rowsToSum.reset();
    none.keySql.clear();
    setStatement(none);
}

QVariant ResultListModel::value(int row, const QString &field) const
{
    const int column = record().indexOf(field);
    if (column < 0)
        return {};
    return data(index(row, column), Qt::EditRole);
}
