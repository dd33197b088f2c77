/*
 * Turns what a DataGrid shows into GridPrintData and opens a print preview of it. shownColumns()
 * gives the visible columns in the order the header displays them. fromGrid() first fetches every
 * row the source model can load. It then reads titles, widths, alignments, footers and display
 * texts through the grid's sort/filter proxy, so the print follows the on-screen sorting and
 * filtering. preview() hands the data to a GridPageRenderer.
 */
#include "ui/report/GridPrint.h"

#include "report/grid/GridPageRenderer.h"
#include "ui/widgets/DataGrid.h"

#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSortFilterProxyModel>
#include <QTableView>

QList<GridPrint::ShownColumn> GridPrint::shownColumns(DataGrid *grid)
{
    QList<ShownColumn> columns;
    const QHeaderView *header = grid->view()->horizontalHeader();
    // Walking visual positions and mapping each to its logical column keeps dragged columns in
    // their on-screen place. For example, if logical column 3 was dragged to the front, it prints
    // first.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || header->isSectionHidden(logical))
            continue;
        columns.append({logical, grid->proxy()->headerData(logical, Qt::Horizontal).toString()});
    }
    return columns;
}

GridPrintData GridPrint::fromGrid(DataGrid *grid)
{
    QAbstractItemModel *source = grid->sourceModel();
    // Rows a lazily loading model has not fetched yet would be missing from the print, so every
    // remaining batch is fetched first.
    while (source && source->canFetchMore({}))
        source->fetchMore({});
    QSortFilterProxyModel *proxy = grid->proxy();
    GridPrintData data;
    const QList<ShownColumn> columns = shownColumns(grid);
    for (const ShownColumn &column : columns) {
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        // Alignment is judged from the first shown row only. Its own TextAlignmentRole wins;
        // otherwise Int, LongLong and Double values go right. With no rows, every column is
        // left-aligned.
        if (proxy->rowCount() > 0) {
            const QVariant value = proxy->index(0, column.sourceColumn).data(Qt::EditRole);
            const QVariant align = proxy->index(0, column.sourceColumn).data(Qt::TextAlignmentRole);
            if (align.isValid())
                alignment = Qt::Alignment(align.toInt());
            else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
                alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        // Widths are the view's current column widths in pixels.
        data.columns.append({column.title, grid->view()->columnWidth(column.sourceColumn), alignment});
        data.footer.append(grid->footerText(grid->fieldName(column.sourceColumn)));
    }
    for (int row = 0; row < proxy->rowCount(); ++row) {
        QStringList cells;
        for (const ShownColumn &column : columns)
            cells.append(proxy->index(row, column.sourceColumn).data(Qt::DisplayRole).toString());
        data.rows.append(cells);
    }
    return data;
}

void GridPrint::preview(QWidget *parent, const GridPrintData &data)
{
    QPrinter printer(QPrinter::HighResolution);
    GridPageRenderer renderer(data);
    renderer.preparePage(&printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // The dialog asks for a paint when it opens and again when page settings change. The renderer
    // lives until exec() returns, so the captured reference stays valid for every request.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&renderer](QPrinter *target) {
        renderer.render(target);
    });
    dialog.resize(1000, 760);
    dialog.exec();
}
