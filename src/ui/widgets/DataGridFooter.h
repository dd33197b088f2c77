#pragma once

#include <QHash>
#include <QWidget>

class QTableView;

// The footer row under a DataGrid's view: one cell per column, painted at the column's
// current place and width, so it follows resizing, moving, hiding and horizontal scrolling.
// A text never shows cut without a sign: the grid widens a column to its footer text, and a
// column the clerk made narrower shows the text elided with "…" (the whole text as a tool tip).
class DataGridFooter : public QWidget
{
    Q_OBJECT

public:
    explicit DataGridFooter(QTableView *view, QWidget *parent = nullptr);

    void setTexts(const QHash<int, QString> &texts); // by column
    QString text(int column) const { return m_texts.value(column); }
    QList<int> columns() const { return m_texts.keys(); }

    // The column width the footer text needs to show whole (0 without a text).
    int widthToShow(int column) const;
    // The text as a cell of this width shows it: whole, or elided with "…".
    QString shownText(int column, int cellWidth) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont textFont() const;
    int cellLeft() const;
    int columnAt(int x) const;

    QTableView *m_view;
    QHash<int, QString> m_texts;
};
