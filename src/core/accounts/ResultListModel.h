#pragma once

#include "core/delivery/BoundSql.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>

// A read-only result list over one bound statement, fetched as the view scrolls, so the first
// rows show as soon as the engine gives them.
class ResultListModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    explicit ResultListModel(const QSqlDatabase &db, QObject *parent = nullptr);

    // Runs the statement (throws CoreError when it fails) and shows its rows.
    void setStatement(const BoundSql &statement);
    // The statement's columns without a row, and without running it over the file: what a screen
    // shows before a condition is given.
    void showColumnsOf(const BoundSql &statement);
    // The field's value in a row; an invalid QVariant for an unknown field.
    QVariant value(int row, const QString &field) const;

private:
    QSqlDatabase m_db;
    BoundSql m_statement;
};
