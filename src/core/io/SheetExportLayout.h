#pragma once

#include <QList>
#include <QString>

// Where an export puts its cells (rows and columns count from 1). A row offset of a trailing
// cell counts from L = first data row + number of rows.
struct SheetExportLayout
{
    struct Cell
    {
        int row = 0;
        int column = 0;
        QString text;
    };
    struct TrailingCell
    {
        int rowOffset = 0;
        int column = 0;
        QString text;
    };

    QList<Cell> leadingCells;     // title, filter and date cells; empty texts are not written
    int headerRow = 1;
    bool removeBlanksFromTitles = true;
    bool titlesOnlyWithRows = false; // titles go out together with the data rows
    int firstDataRow = 2;
    bool nothingWhenEmpty = false;   // an empty list writes no file at all
    QList<TrailingCell> trailingCells;

    // A list screen's export: the column titles in row 1, the rows from row 2 (titles as they are for WPS).
    static SheetExportLayout plainList(bool wps);
    // A titled list: the title at (1, 3), the column titles in row 2, the rows from row 3.
    static SheetExportLayout titledList(const QString &title, bool wps);
};

// The texts of a summary-style export (title, filter, dates, footer sums, remark, signature).
struct SummaryExportTexts
{
    QString title;
    QString filterLabel;   // "客户:"; the WPS form adds a blank after it
    QString filterValue;   // the grouping value of the first row; the cell is written when not empty
    QString fromDate;
    QString toDate;        // the date cell is written when both are given
    double quantitySum = 0;
    double amountSum = 0;   // written to the cent, two decimals
    int quantityColumn = 2; // where the two sums go, in the row after the last data row
    int amountColumn = 4;
    QString remark;        // 对账单备注
    QString preparedBy;    // 开单人
    QString signatureMiddle; // text between the preparer and "客户回签: "

    SheetExportLayout layout(bool wps) const;
};
