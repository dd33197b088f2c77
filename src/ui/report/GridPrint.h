#pragma once

#include "report/grid/GridPrintData.h"

#include <QList>

class DataGrid;
class QWidget;

// Grid output as the grid shows it: visible columns in display order, their titles, the rows in
// the shown order and the footer texts.
namespace GridPrint {

struct ShownColumn
{
    int sourceColumn;
    QString title;
};

QList<ShownColumn> shownColumns(DataGrid *grid);
GridPrintData fromGrid(DataGrid *grid);

// The print preview; printing and printer set-up are done from there.
void preview(QWidget *parent, const GridPrintData &data);

} // namespace GridPrint
