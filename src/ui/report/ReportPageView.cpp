/*
 * Draws one rendered page as it will print: setPage sizes the widget from the paper size at the
 * given zoom, and paintEvent fills a white sheet with a grey border, then lets PagePainter draw
 * the content at the same pixels-per-millimetre scale.
 */
#include "ui/report/ReportPageView.h"

#include "report/render/PagePainter.h"

#include <QPainter>

ReportPageView::ReportPageView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageView"));
}

double ReportPageView::pixelsPerMm() const
{
    // 25.4 mm to the inch: at 96 dpi and zoom 1 this is about 3.78 pixels per millimetre.
    return logicalDpiX() / 25.4 * m_zoom;
}

void ReportPageView::setPage(const RenderedPage &page, double zoom)
{
    m_page = page;
    m_zoom = zoom;
    const double k = pixelsPerMm();
    // An A4 width of 210 mm at 3.78 px/mm rounds to 794, plus one pixel for the border's last
    // column.
    setFixedSize(qRound(page.paperSize.width() * k) + 1, qRound(page.paperSize.height() * k) + 1);
    QWidget::update();
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0x99, 0x99, 0x99));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    PagePainter::paint(painter, m_page, pixelsPerMm());
}
