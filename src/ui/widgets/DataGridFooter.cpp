#include "ui/widgets/DataGridFooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

DataGridFooter::DataGridFooter(QTableView *view, QWidget *parent)
    : QWidget(parent), m_view(view)
{
    QHeaderView *header = view->horizontalHeader();
    auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    setAutoFillBackground(true);
}

void DataGridFooter::setTexts(const QHash<int, QString> &texts)
{
    m_texts = texts;
    update();
}

QSize DataGridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void DataGridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QHeaderView *header = m_view->horizontalHeader();
    // Cells start where the view's cells start: after its frame and row header.
    const int left = m_view->frameWidth() + (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
    const int right = left + m_view->viewport()->width();
    painter.setClipRect(QRect(left, 0, right - left, height()));
    painter.setPen(palette().color(QPalette::Mid));
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QRect cell(left + header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
        if (cell.right() < left || cell.left() > right)
            continue;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(cell.topRight(), cell.bottomRight());
        const QString text = m_texts.value(column);
        if (text.isEmpty())
            continue;
        painter.setPen(palette().color(QPalette::WindowText));
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        bool numeric = false;
        text.toDouble(&numeric);
        painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft), text);
    }
    painter.setClipping(false);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
}
