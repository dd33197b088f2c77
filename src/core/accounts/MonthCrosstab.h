#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// A month summary spread over months: one row per group value (in value order), per month the
// quantity and amount, and the row totals. Built from grouped rows in one pass; its fields are the
// shape the screens and exports read ("数量.客户名称", "数量.2024/01", …, "数量 合计", then the same for
// 金额), and its grid columns pair each month's quantity with its amount. Rows keep only the months
// they have, so twenty thousand customers over ten years stay small.
class MonthCrosstab
{
public:
    // One grid column: its title ("2024/01|数量" makes a two-level header) and the field it shows.
    struct Column
    {
        QString title;
        int field = 0;
    };

    // Takes the grouped rows: all rows of one group value together, in display order; months in
    // any order. A null value and an empty one are different groups.
    class Builder
    {
    public:
        void add(const QVariant &group, const QString &month, double quantity, double amount, bool hasQuantity, bool hasAmount);
        // columns: the months the table shows even where its rows have nothing (a run of a larger
        // table); the rows' own months join them.
        MonthCrosstab finish(const std::function<void(qint64, qint64)> &progress = {}, const QStringList &columns = {});

    private:
        struct Pending
        {
            int month; // id in the order first seen
            double quantity;
            double amount;
            bool hasQuantity;
            bool hasAmount;
        };
        QList<QVariant> m_groups;
        QList<QList<Pending>> m_cells;
        QHash<QString, int> m_monthIds;
        QStringList m_seen;
    };

    // Adds the rows of a later run below these, with its sums; a month only the run has becomes a
    // column of its own. Returns whether the months changed.
    bool append(const MonthCrosstab &more);

    int rowCount() const { return int(m_rows.size()); }
    const QStringList &months() const { return m_months; }
    QVariant group(int row) const { return m_rows.at(row).group; }
    // Null when the group has no line with a value in that month (or at all, for the totals).
    QVariant quantity(int row, int month) const;
    QVariant amount(int row, int month) const;
    QVariant quantityTotal(int row) const;
    QVariant amountTotal(int row) const;
    double quantitySum() const { return m_quantitySum; }
    double amountSum() const { return m_amountSum; }

    // The fields in order, named as the joined quantity and amount tables name them.
    QStringList fields() const;
    QVariant value(int row, int field) const;
    // The columns the grid shows: the group (titled groupTitle), then per month and for the totals
    // the quantity and the amount. The amount table's own group field is left out.
    QList<Column> gridColumns(const QString &groupTitle) const;

    static QString quantityTotalTitle() { return QStringLiteral("合计|数量"); }
    static QString amountTotalTitle() { return QStringLiteral("合计|金额"); }

private:
    struct Entry
    {
        int month; // column in months()
        double quantity;
        double amount;
        bool hasQuantity;
        bool hasAmount;
    };
    struct Row
    {
        QVariant group;
        QList<Entry> entries; // by month
        double quantityTotal = 0;
        double amountTotal = 0;
        bool hasQuantity = false;
        bool hasAmount = false;
    };
    const Entry *entry(int row, int month) const;

    QStringList m_months;
    QList<Row> m_rows;
    double m_quantitySum = 0;
    double m_amountSum = 0;
};
