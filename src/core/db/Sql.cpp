#include "core/db/Sql.h"

#include "core/common/CoreError.h"
#include "core/db/Dialect.h"

#include <QSqlError>
#include <QSqlRecord>

namespace Sql {

static QString failure(const QSqlQuery &query, const QString &sql)
{
    return QStringLiteral("数据库操作失败：%1\n%2").arg(query.lastError().text(), sql.simplified());
}

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    // On a server a forward-only query streams its rows, and the next statement on the connection
    // discards the ones not yet read: a loop that writes while it reads would silently stop early.
    query.setForwardOnly(!Dialect::isPostgres(db));
    if (!query.prepare(Dialect::statement(db, sql)))
        throw CoreError(failure(query, sql));
    return query;
}

QSqlQuery prepareForModel(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.prepare(Dialect::statement(db, sql)))
        throw CoreError(failure(query, sql));
    return query;
}

void execPrepared(QSqlQuery &query)
{
    if (!query.exec())
        throw CoreError(failure(query, query.lastQuery()));
}

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, std::initializer_list<Binding> values)
{
    // The server prepares only queries and data changes; a statement without values (DDL, SET, a
    // lock) goes as it is.
    if (values.size() == 0 && Dialect::isPostgres(db)) {
        QSqlQuery query(db);
        const QString statement = Dialect::statement(db, sql);
        if (!query.exec(statement))
            throw CoreError(failure(query, statement));
        return query;
    }
    QSqlQuery query = prepare(db, sql);
    for (const auto &[name, value] : values)
        query.bindValue(QString::fromLatin1(name), value);
    execPrepared(query);
    return query;
}

QVariant scalar(const QSqlDatabase &db, const QString &sql, std::initializer_list<Binding> values)
{
    QSqlQuery query = exec(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

QVariantMap rowMap(const QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QVariantMap row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i));
    return row;
}

QList<QVariantMap> rowMaps(QSqlQuery &query)
{
    QList<QVariantMap> rows;
    while (query.next())
        rows.append(rowMap(query));
    return rows;
}

double toDouble(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

bool toBool(const QVariant &value)
{
    return !value.isNull() && value.toInt() != 0;
}

} // namespace Sql
