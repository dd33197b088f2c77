#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QList>
#include <QVariantMap>
#include <initializer_list>
#include <utility>

// Thin helpers over QSqlQuery: values are always bound, failures throw CoreError.
namespace Sql {

using Binding = std::pair<const char *, QVariant>;

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql);
// For a QSqlQueryModel, which moves back and forth in its rows: not forward-only.
QSqlQuery prepareForModel(const QSqlDatabase &db, const QString &sql);
QSqlQuery exec(const QSqlDatabase &db, const QString &sql, std::initializer_list<Binding> values = {});
void execPrepared(QSqlQuery &query);
QVariant scalar(const QSqlDatabase &db, const QString &sql, std::initializer_list<Binding> values = {});

// The row a query stands on as column name → value, and every row still to come in that form.
QVariantMap rowMap(const QSqlQuery &query);
QList<QVariantMap> rowMaps(QSqlQuery &query);

// Null-safe readers: a null number reads as 0 and a null yes/no as no, as every reader expects.
double toDouble(const QVariant &value);
bool toBool(const QVariant &value);

} // namespace Sql
