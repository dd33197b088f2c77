#pragma once

#include <QObject>
#include <functional>

class AppContext;
class DataGrid;
class QPoint;
class WorkingLinesModel;

// The popup menu of the working-lines grid (PopupMenu1): add, edit, delete one or all lines, and the
// pickers; a double click opens the product picker for the entry page ("shd"). The pickers of sales
// orders and goods receipts, and the double click, need the customer's price level first.
class WorkingLinesMenu : public QObject
{
    Q_OBJECT

public:
    // priceLevel gives the level lines are priced at (khjg).
    WorkingLinesMenu(AppContext *context, DataGrid *grid, WorkingLinesModel *lines, std::function<QString()> priceLevel);

    // Shows the menu at a point of the grid's viewport.
    void popup(const QPoint &pos);

signals:
    void pickerRequested(const QString &kind); // "shd" (double click), "product", "order", "receipt"

private:
    // A priced picker needs the level; otherwise the clerk is told why nothing opens.
    bool priceLevelGiven();
    // Runs a write of the lines; a refusal is shown and false.
    bool written(const std::function<void()> &write);
    void addLine();
    void deleteLine();
    void deleteAllLines();

    AppContext *m_context;
    DataGrid *m_grid;
    WorkingLinesModel *m_lines;
    std::function<QString()> m_priceLevel;
};
