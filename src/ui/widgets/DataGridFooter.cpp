/*
 * Paints a row of texts under a table view, one cell per visible column, at the place and width
 * the view's horizontal header gives that column now. Texts are keyed by the header's logical
 * column. The constructor hooks the header's resize, move and geometry signals and the horizontal
 * scroll bar to a repaint, so the row keeps following the columns with no calls from the grid.
 * widthToShow and shownText use the same bold font and padding as painting, so the width the grid
 * fits a column to matches what is drawn. Hovering over an elided text shows the whole text as a
 * tool tip.
 */
#include "ui/widgets/DataGridFooter.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>

#include <cmath>

namespace {
const int padding = 4; // on either side of a cell's text
}

DataGridFooter::DataGridFooter(QTableView *view, QWidget *parent)
    : QWidget(parent), m_view(view)
{
    // Each of these changes moves or resizes cells; repainting is enough because every position is
    // read from the header at paint time.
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

QFont DataGridFooter::textFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

int DataGridFooter::widthToShow(int column) const
{
    const QString text = m_texts.value(column);
    if (text.isEmpty())
        return 0;
    // Whole text width rounded up, plus padding on both sides: an advance of 41.3 px gives 42 + 8
    // = 50.
    return int(std::ceil(QFontMetricsF(textFont()).horizontalAdvance(text))) + 2 * padding;
}

QString DataGridFooter::shownText(int column, int cellWidth) const
{
    const QString text = m_texts.value(column);
    // A cell at least as wide as the whole text needs, or one with no text, gets the text
    // unchanged.
    if (text.isEmpty() || cellWidth >= widthToShow(column))
        return text;
    // qMax keeps the elide width from going negative in a cell narrower than both paddings.
    return QFontMetricsF(textFont()).elidedText(text, Qt::ElideRight, qMax(0, cellWidth - 2 * padding));
}

QSize DataGridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

int DataGridFooter::cellLeft() const
{
    // Cells start where the view's cells start: after its frame and row header.
    return m_view->frameWidth() + (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
}

int DataGridFooter::columnAt(int x) const
{
    const int left = cellLeft();
    // Points over the frame, the row header or past the viewport have no column.
    if (x < left || x > left + m_view->viewport()->width())
        return -1;
    // logicalIndexAt takes viewport coordinates, so the row header and frame offset is taken off
    // first; the header accounts for scrolling and moved sections.
    return m_view->horizontalHeader()->logicalIndexAt(x - left);
}

bool DataGridFooter::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A text shown elided can be read whole by pointing at it.
        const auto *help = static_cast<QHelpEvent *>(event);
        const int column = columnAt(help->pos().x());
        const int width = column >= 0 ? m_view->horizontalHeader()->sectionSize(column) : 0;
        // The tip appears only when the painted text differs from the whole one, that is, when it
        // was elided.
        if (column >= 0 && shownText(column, width) != text(column))
            QToolTip::showText(help->globalPos(), text(column), this);
        else
            QToolTip::hideText();
        // The event is consumed in both branches, so QWidget does not handle the tool tip a second
        // time.
        return true;
    }
    return QWidget::event(event);
}

void DataGridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QHeaderView *header = m_view->horizontalHeader();
    const int left = cellLeft();
    const int right = left + m_view->viewport()->width();
    // Clipping to the viewport's span keeps cells scrolled partly out of view from painting over
    // the row header area.
    painter.setClipRect(QRect(left, 0, right - left, height()));
    painter.setFont(textFont());
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        // sectionViewportPosition already includes the scroll offset, so a column scrolled off to
        // the left gets a negative x here.
        const QRect cell(left + header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
        if (cell.right() < left || cell.left() > right)
            continue;
        painter.setPen(palette().color(QPalette::Mid));
        // The column separator is drawn for every visible cell, with or without a text.
        painter.drawLine(cell.topRight(), cell.bottomRight());
        const QString whole = m_texts.value(column);
        if (whole.isEmpty())
            continue;
        painter.setPen(palette().color(QPalette::WindowText));
        bool numeric = false;
        // A text that parses as a number is right-aligned like figures ("1234.50"), any other text
        // left-aligned.
        whole.toDouble(&numeric);
        painter.drawText(cell.adjusted(padding, 0, -padding, 0), Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft),
                         shownText(column, cell.width()));
    }
    // The top border spans the whole widget, row header area included, so clipping is switched off
    // first.
    painter.setClipping(false);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
}
