#include "ui/widgets/DataGridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

void DataGridView::moveToNextCell()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return;
    const QHeaderView *header = horizontalHeader();
    // Next visible column in screen order, else the first visible one of the next row.
    for (int visual = header->visualIndex(current.column()) + 1; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            setCurrentIndex(model()->index(current.row(), logical));
            return;
        }
    }
    if (current.row() + 1 >= model()->rowCount())
        return;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            setCurrentIndex(model()->index(current.row() + 1, logical));
            return;
        }
    }
}

void DataGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // What the signal starts may take a while (a modal dialog) or replace the rows; the view's own
    // handling runs afterwards only if the view is still there.
    const QPointer<DataGridView> self(this);
    if (event->button() == Qt::LeftButton)
        emit viewportDoubleClicked();
    if (self)
        QTableView::mouseDoubleClickEvent(event);
}

void DataGridView::keyPressEvent(QKeyEvent *event)
{
    if (m_enterMoves && state() != EditingState
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        moveToNextCell();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Enter in an editor commits and closes it with this hint.
    if (m_enterMoves && hint == QAbstractItemDelegate::SubmitModelCache)
        moveToNextCell();
}
