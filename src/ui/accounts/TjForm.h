#pragma once

#include "core/accounts/Statement.h"
#include "ui/widgets/ReportListPage.h"

#include <functional>
#include <optional>

class DateRangeBox;
class LookupFilter;
class QLabel;
class ReportDocument;
class ResultListModel;

// "客户对账单": the lines of the notes that are not void for a period, a customer and a product,
// the customer's account totals, the printed statement on its two formats, the grid print with the
// statement header and sign-off, and the exports.
class TjForm : public ReportListPage
{
    Q_OBJECT

public:
    explicit TjForm(AppContext *context, QWidget *parent = nullptr);

    DateRangeBox *dates() const { return m_dates; }
    LookupFilter *customer() const { return m_customer; }
    LookupFilter *product() const { return m_product; }
    LookupFilter *specification() const { return m_specification; }
    ResultListModel *lines() const { return m_lines; }
    StatementFilter filter() const;
    // The account totals the prints and exports show: the customers the lines cover, together.
    StatementTexts::AccountTotals currentTotals();

    // The statement templates go here instead of the preview (tests).
    void setReportOutput(std::function<void(const ReportDocument &)> output) { m_reportOutput = std::move(output); }

    void runQuery();
    void showAll();
    void printStatement(bool second);
    void printCustom();
    void exportStatement(bool wps);
    void exportAllFields();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpColumns();
    void showLines(const BoundSql &statement);
    bool hasCondition() const;

    DateRangeBox *m_dates;
    LookupFilter *m_customer;
    LookupFilter *m_product;
    LookupFilter *m_specification;
    ResultListModel *m_lines;
    QLabel *m_totalsLabel;
    std::optional<StatementTexts::AccountTotals> m_totals;
    std::function<void(const ReportDocument &)> m_reportOutput;
};
