#pragma once

#include <QDialog>
#include <QPointer>

class DataGrid;
class QListWidget;

// "选择打印栏目": which grid columns a grid print shows. One shared window; it keeps the ticks
// while it is called for the same grid and rebuilds the list for another one.
class Form3 : public QDialog
{
    Q_OBJECT

public:
    explicit Form3(QWidget *parent = nullptr);

    static Form3 *shared();
    // Shows the list modally; "确定" applies the ticks to the grid's columns. True when accepted.
    bool choose(DataGrid *grid);
    QListWidget *list() const { return m_list; }

private:
    void fill(DataGrid *grid);
    void apply();

    QListWidget *m_list;
    QPointer<DataGrid> m_grid;
};
