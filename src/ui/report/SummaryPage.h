#pragma once

#include "core/accounts/SummaryMembers.h"
#include "core/io/SheetExportLayout.h"
#include "report/grid/GridPrintData.h"

#include <QWidget>

class AppContext;
class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class SummaryGridModel;

// One summary table ("对账汇总表(客户)" and its seven siblings), configured by its member: the filter
// box with its drop-down, "全部", for month members the date pickers, the grid with its footer, and
// the outputs (custom print, Excel, WPS). Every figure comes from SummaryQuery.
class SummaryPage : public QWidget
{
    Q_OBJECT

public:
    SummaryPage(AppContext *context, const SummaryMember &member, QWidget *parent = nullptr);

    const SummaryMember &member() const { return m_member; }
    DataGrid *grid() const { return m_grid; }
    SummaryGridModel *model() const { return m_model; }

    // "全部": clears the filters (and, by month, the dates) and shows everything.
    void showAll();
    // Runs the query with the filters as they stand.
    void refresh();

    // What the custom print shows and what an export writes, as built from the screen's state.
    GridPrintData printData() const;
    SummaryExportTexts exportTexts(bool wps) const;
    // The file the last export wrote (empty when it wrote none).
    QString lastExportPath() const { return m_lastExportPath; }
    // Exports as the buttons do; tests call them directly.
    void exportExcel() { exportTo(false); }
    void exportWps() { exportTo(true); }
    void print();

protected:
    void showEvent(QShowEvent *event) override;

private:
    SummaryQuery::Filter filter() const;
    bool datesGiven() const;
    void dateTextChanged();
    void showResult();
    void exportTo(bool wps);
    int writeExport(const QString &title, const SheetExportLayout &layout, bool wps);

    AppContext *m_context;
    SummaryMember m_member;
    SummaryGridModel *m_model;
    DataGrid *m_grid;
    QComboBox *m_filterBox;
    QLineEdit *m_filter;
    QComboBox *m_productBox = nullptr;
    QLineEdit *m_product = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLineEdit *m_fromText = nullptr;
    QLineEdit *m_toText = nullptr;
    QCheckBox *m_landscape;
    QProgressBar *m_progress;
    bool m_activated = false;
    bool m_clearing = false;
    QString m_lastExportPath;
};
