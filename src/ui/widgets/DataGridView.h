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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool m_enterMoves = true;
};
