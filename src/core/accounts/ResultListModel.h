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
    // Empties the list, keeping the columns of the last statement (a screen starts empty until a
    // condition is given).
    void clearRows();
    // The field's value in a row; an invalid QVariant for an unknown field.
    QVariant value(int row, const QString &field) const;

private:
    QSqlDatabase m_db;
    BoundSql m_statement;
};
