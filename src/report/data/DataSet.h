#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QAbstractItemModel;
class QSqlQuery;

// Rows of named fields handed to a report, e.g. the note header or its lines.
// Outside its master band a data set shows its current row (the first unless set).
class DataSet
{
public:
    DataSet() = default;
    explicit DataSet(const QList<QVariantMap> &rows) : m_rows(rows) {}

    // Every row the query still yields, fields named as its columns.
    static DataSet fromQuery(QSqlQuery &query);
    // Every row of the model; fields are named by the horizontal header texts.
    static DataSet fromModel(const QAbstractItemModel &model);

    const QList<QVariantMap> &rows() const { return m_rows; }
    qsizetype rowCount() const { return m_rows.size(); }
    void appendRow(const QVariantMap &row) { m_rows.append(row); }

    qsizetype currentRow() const { return m_currentRow; }
    void setCurrentRow(qsizetype row) { m_currentRow = row; }

    // The field of a row; a name is matched exactly first, then without regard to case.
    QVariant value(qsizetype row, const QString &field) const;
    QVariant currentValue(const QString &field) const { return value(m_currentRow, field); }
    // The sum of a field over every row; empty and non-numeric values count as 0.
    double sum(const QString &field) const;

private:
    QList<QVariantMap> m_rows;
    qsizetype m_currentRow = 0;
};
