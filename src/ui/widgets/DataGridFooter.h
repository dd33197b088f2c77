#pragma once

#include <QHash>
#include <QWidget>

class QTableView;

// The footer row under a DataGrid's view: one cell per column, painted at the column's
// current place and width, so it follows resizing, moving, hiding and horizontal scrolling.
class DataGridFooter : public QWidget
{
    Q_OBJECT

public:
    explicit DataGridFooter(QTableView *view, QWidget *parent = nullptr);

    void setTexts(const QHash<int, QString> &texts); // by column
    QString text(int column) const { return m_texts.value(column); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTableView *m_view;
    QHash<int, QString> m_texts;
};
