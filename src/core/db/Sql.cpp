#include "core/db/Sql.h"

#include "core/common/CoreError.h"
#include "core/db/Dialect.h"

#include <QSqlError>
#include <QSqlRecord>

namespace Sql {

// SQLite steps through a forward-only result as it is read, with other statements in between. The
// server's driver fetches a forward-only result row by row over the connection, and any other
// statement before the last row throws the rest away: a loop that writes while it reads would see
// only its first rows. There every result is fetched whole.
static void setForwardOnly(QSqlQuery &query, const QSqlDatabase &db)
{
    query.setForwardOnly(!Dialect::isPostgres(db));
}

static QString failure(const QSqlQuery &query, const QString &sql)
{
    return QStringLiteral("数据库操作失败：%1\n%2").arg(query.lastError().text(), sql.simplified());
}

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    setForwardOnly(query, db);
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
        setForwardOnly(query, db);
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
