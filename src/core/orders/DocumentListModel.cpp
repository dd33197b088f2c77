/*
 * Lists the headers of one document type through a query model. reload builds the statement from
 * the table description's header table and search fields, and binds the search pattern to each
 * field. The newest numbers come first, with ID breaking ties.
 */
#include "core/orders/DocumentListModel.h"

#include "core/db/Sql.h"

#include <QSqlRecord>

DocumentListModel::DocumentListModel(const QSqlDatabase &db, const DocumentTables &tables, QObject *parent)
    : QSqlQueryModel(parent), m_db(db), m_tables(tables)
{
}

void DocumentListModel::setSearchText(const QString &text)
{
    m_search = text;
    reload();
}

void DocumentListModel::reload()
{
    // Column and table names come from the fixed document description; the text is bound.
    QString sql = QStringLiteral("SELECT * FROM %1").arg(m_tables.headerTable);
    QStringList tests;
    for (int i = 0; i < m_tables.searchFields.size(); ++i)
        tests << QStringLiteral("%1 LIKE :s%2").arg(m_tables.searchFields.at(i)).arg(i);
    if (!m_search.isEmpty())
        sql += QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" OR "));
    sql += QStringLiteral(" ORDER BY 订单号 DESC, ID DESC");
    // The limit applies only without a search; a search returns every matching header.
    if (m_search.isEmpty())
        sql += QStringLiteral(" LIMIT %1").arg(defaultLimit);
    QSqlQuery query = Sql::prepareForModel(m_db, sql);
    if (!m_search.isEmpty()) {
        // The text is not trimmed. Typing 12 matches %12% in any listed column.
        const QString pattern = u'%' + m_search + u'%';
        for (int i = 0; i < m_tables.searchFields.size(); ++i)
            query.bindValue(QStringLiteral(":s%1").arg(i), pattern);
    }
    Sql::execPrepared(query);
    setQuery(std::move(query));
}

QVariant DocumentListModel::value(int row, const QString &column) const
{
    // Rows outside the list give an invalid value, so isApproved is false for them.
    if (row < 0 || row >= rowCount())
        return {};
    return record(row).value(column);
}

bool DocumentListModel::isApproved(int row) const
{
    return value(row, QStringLiteral("状态")).toString() == DocumentStatus::approved;
}
