#pragma once

#include <QTableView>

// DataGrid's table view: Enter moves to the next visible cell, also out of an editor.
class DataGridView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

    void setEnterMovesToNextCell(bool enabled) { m_enterMoves = enabled; }
    void moveToNextCell();
    bool isEditing() const { return state() == EditingState; }

signals:
    // A left double-click anywhere in the viewport: on a row, or on the empty part below or beside
    // the rows, where QAbstractItemView::doubleClicked stays silent. Comes before the view's own
    // handling (doubleClicked, opening an editor).
    void viewportDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool m_enterMoves = true;
};
