#pragma once

#include "core/accounts/SummaryMembers.h"
#include "core/io/SheetExportLayout.h"
#include "report/grid/GridPrintData.h"
#include "ui/widgets/ReportListPage.h"

class DateRangeBox;
class LookupFilter;
class QProgressBar;
class SummaryGridModel;

// One summary table ("对账汇总表(客户)" and its seven siblings), configured by its member: the filter
// box with its look-up list, "全部", for month members the date range, the grid with its footer, and
// the outputs (custom print, Excel, WPS) of the statement pages. Every figure comes from SummaryQuery.
class SummaryPage : public ReportListPage
{
    Q_OBJECT

public:
    SummaryPage(AppContext *context, const SummaryMember &member, QWidget *parent = nullptr);

    const SummaryMember &member() const { return m_member; }
    SummaryGridModel *model() const { return m_model; }

    // "全部": clears the filters (and, by month, the dates) and shows everything.
    void showAll();
    // Runs the query with the filters as they stand.
    void refresh();

    // What the custom print puts around the grid and what an export writes, from the screen's state.
    GridPrintData printFrame() const;
    SummaryExportTexts exportTexts(bool wps) const;
    void print();
    void exportExcel() { exportTo(false); }
    void exportWps() { exportTo(true); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    SummaryQuery::Filter filter() const;
    bool datesGiven() const;
    bool isPlainProduct() const { return m_member.isProduct() && !m_member.byMonth; }
    void showResult();
    void exportTo(bool wps);

    SummaryMember m_member;
    SummaryGridModel *m_model;
    LookupFilter *m_filter;
    LookupFilter *m_product = nullptr;
    DateRangeBox *m_dates = nullptr;
    QProgressBar *m_building;
    bool m_activated = false;
    bool m_clearing = false;
};
