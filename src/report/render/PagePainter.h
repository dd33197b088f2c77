#pragma once

#include "report/render/RenderedPage.h"

#include <QFont>
#include <QPointF>

class QPainter;

// Draws finished pages on any device: PDF, printer, preview image, screen.
namespace PagePainter {

// Paints the page with its paper corner at origin (device units), at pixelsPerMm device units
// per millimetre; the device's resolution is pixelsPerMm * 25.4 for true size.
void paint(QPainter &painter, const RenderedPage &page, double pixelsPerMm, QPointF origin = {});

// Device units per millimetre at true size on the painter's device.
double truePixelsPerMm(const QPainter &painter);

// A font that prints points high when drawn at pixelsPerMm.
QFont font(const QPainter &painter, const QString &family, double points, double pixelsPerMm);

// Draws one item at rect (device units); used by the page painter and the designer.
void paintItem(QPainter &painter, const ReportItem &item, const QRectF &rect, double pixelsPerMm);

} // namespace PagePainter
