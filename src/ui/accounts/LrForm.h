#pragma once

#include "core/accounts/Profit.h"
#include "ui/widgets/ReportListPage.h"

class DateRangeBox;
class LookupFilter;
class ResultListModel;

// "利润统计": the lines of printed notes that are not void with their purchase price and profit,
// filtered by dates, customer, vehicle, salesman and product, with sums of quantity and profit.
class LrForm : public ReportListPage
{
    Q_OBJECT

public:
    explicit LrForm(AppContext *context, QWidget *parent = nullptr);

    DateRangeBox *dates() const { return m_dates; }
    LookupFilter *customer() const { return m_customer; }
    LookupFilter *vehicle() const { return m_vehicle; }
    LookupFilter *salesman() const { return m_salesman; }
    LookupFilter *product() const { return m_product; }
    ResultListModel *lines() const { return m_lines; }
    ProfitFilter filter() const;

    void runQuery();
    void showAll();
    void printCustom();
    void exportList(bool wps);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showRows(const BoundSql &statement);

    DateRangeBox *m_dates;
    LookupFilter *m_customer;
    LookupFilter *m_vehicle;
    LookupFilter *m_salesman;
    LookupFilter *m_product;
    LookupFilter *m_status;
    ResultListModel *m_lines;
};
