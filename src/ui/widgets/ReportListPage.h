#pragma once

#include "report/grid/GridPrintData.h"

#include <QWidget>

class AppContext;
class DataGrid;
class GridOutput;
class QCheckBox;
class QHBoxLayout;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class SettingsRow;
struct SheetExportLayout;

// The read-only result screens of the statement group (customer statement, summary tables, profit,
// stock alarm): filter rows, a tool bar with "打印&P" (its menu holds the prints), the exports and
// "横向打印" (ck), the grid, and output of exactly what the grid shows. Every print and export first
// saves the grid's layout into its section of qvjxc.ini; each action writes "<log prefix>-<action>".
//
//   auto *page = new ReportListPage(context, "送货对账-对账单(客户)", "tj", parent);
//   page->grid()->setSourceModel(model);                  // the grid is named tjgrid
//   page->filterRow()->addWidget(dates);
//   page->printMenu()->addAction("自定义打印", ...);
//   connect(page->addButton("dze", "导出&Excel"), &QPushButton::clicked, ...);
class ReportListPage : public QWidget
{
    Q_OBJECT

public:
    ReportListPage(AppContext *context, const QString &logPrefix, const QString &layoutSection, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    GridOutput *output() const { return m_output; }
    QCheckBox *landscapeBox() const { return m_landscape; }
    QToolButton *printButton() const { return m_print; }
    QMenu *printMenu() const;
    // Rows above the tool bar for the screen's filters; a new row each call.
    QHBoxLayout *addFilterRow();
    // A push button on the tool bar, after the print button and the buttons added before.
    QPushButton *addButton(const QString &objectName, const QString &caption);

    void logAction(const QString &action) const;
    QString layoutFile() const;
    QString layoutSection() const { return m_layoutSection; }
    void saveLayout() const;

    // Saves the layout, then prints what the grid shows with the given header and after-text.
    void printGrid(GridPrintData frame);
    // Saves the layout, then writes what the grid shows; see GridOutput::exportGrid.
    int exportGrid(const QString &title, const SheetExportLayout &layout, bool openWithWps, bool askForFile = false);

protected:
    AppContext *m_context;

private:
    void setBusy(bool busy);

    QString m_logPrefix;
    QString m_layoutSection;
    QWidget *m_filters;
    QHBoxLayout *m_toolbar;
    QToolButton *m_print;
    QCheckBox *m_landscape;
    QProgressBar *m_progress;
    DataGrid *m_grid;
    GridOutput *m_output;
};
