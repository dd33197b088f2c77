#pragma once

#include "core/accounts/MonthCrosstab.h"
#include "core/accounts/SummaryQuery.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>

// What a summary grid shows: the plain rows (group, for products also the name, 数量, 金额) or the
// month crosstab's columns. Read only; values centred; the two total columns of a month summary
// coloured (quantity money green, amount yellow).
class SummaryGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the reader's first rows; the rest come as the grid scrolls (or a print, export or sort
    // asks for every row). The sums are the whole result's from the start.
    void show(std::unique_ptr<SummaryQuery::Reader> reader, const QString &groupTitle, bool byMonth, bool product);
    void clear();

    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The field names (also the titles) of the columns.
    const QStringList &fields() const { return m_fields; }
    // The group value of the first row ("数量.客户名称" of a month summary), or null.
    QVariant firstGroupValue() const;
    double quantitySum() const { return m_quantitySum; }
    double amountSum() const { return m_amountSum; }

signals:
    // Reading further rows failed: the grid keeps what it has and reads no more.
    void readFailed(const QString &message);

private:
    enum class Kind { Text, Quantity, Amount };
    QVariant value(int row, int column) const;
    Kind kindOf(int column) const;
    void setMonthColumns(const QString &groupTitle);
    // Reads runs until a screenful of rows came or the reader is done.
    void readMore();

    std::unique_ptr<SummaryQuery::Reader> m_reader;
    QString m_groupTitle;

    bool m_months = false;
    SummaryQuery::Plain m_plain;
    bool m_product = false;
    MonthCrosstab m_table;
    QList<MonthCrosstab::Column> m_columns;
    QStringList m_fields;
    double m_quantitySum = 0;
    double m_amountSum = 0;
};
