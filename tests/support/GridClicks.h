#pragma once

#include <QAbstractItemModel>
#include <QTableView>
#include <QtTest>

// A clerk's double-click with the mouse on a grid's rows area, delivered to the view's viewport as
// the window system delivers it (no signal emitted by hand).
namespace GridClicks {

// A point on the empty part of the viewport, below the last row (near the top of an empty grid).
inline QPoint belowRows(const QTableView *view)
{
    const int rows = view->model()->rowCount();
    return QPoint(20, rows == 0 ? 6 : view->rowViewportPosition(rows - 1) + view->rowHeight(rows - 1) + 12);
}

// The middle of a row's first visible cell.
inline QPoint onRow(const QTableView *view, int row)
{
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        if (!view->isColumnHidden(column))
            return view->visualRect(view->model()->index(row, column)).center();
    }
    return {};
}

// Press and release, then the second press (the double-click event) and its release.
inline void doubleClick(QTableView *view, const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(view->viewport(), button, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), button, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), button, Qt::NoModifier, at);
}

} // namespace GridClicks
