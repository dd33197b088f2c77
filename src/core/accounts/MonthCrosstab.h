#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// A month summary spread over months: one row per group value (in value order), per month the
// quantity and amount, and the row totals. Built from grouped rows in one pass; its fields are the
// shape the screens and exports read ("数量.客户名称", "数量.2024/01", …, "数量 合计", then the same for
// 金额), and its grid columns pair each month's quantity with its amount.
class MonthCrosstab
{
public:
    // One grouped row: a group value (null for notes without one) in one month, with the sums and
    // whether any line had a value (an empty sum shows as an empty cell).
    struct Cell
    {
        QVariant group;
        QString month;
        double quantity = 0;
        double amount = 0;
        bool hasQuantity = false;
        bool hasAmount = false;
    };

    struct Row
    {
        QVariant group;
        QList<QVariant> quantity; // per month; null when empty
        QList<QVariant> amount;
        QVariant quantityTotal;
        QVariant amountTotal;
    };

    // One grid column: its title ("2024/01|数量" makes a two-level header) and the field it shows.
    struct Column
    {
        QString title;
        int field = 0;
    };

    // Cells must come grouped by value (all cells of one value together, in display order); months
    // in any order. progress(done, total) is told while rows are made.
    static MonthCrosstab build(const QList<Cell> &cells, const std::function<void(qint64, qint64)> &progress = {});

    const QStringList &months() const { return m_months; }
    const QList<Row> &rows() const { return m_rows; }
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
    QStringList m_months;
    QList<Row> m_rows;
    double m_quantitySum = 0;
    double m_amountSum = 0;
};
