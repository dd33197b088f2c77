#pragma once

#include "report/template/ReportItem.h"

#include <QRectF>
#include <QString>

class QPainter;

// Draws a barcode with libzint's vector output, stretched into a device rectangle (QR codes keep
// their square). Returns false, drawing nothing, when the data does not suit the symbology.
namespace BarcodePainter {

bool paint(QPainter &painter, const QRectF &rect, ReportItem::Symbology symbology, const QString &data,
           bool showText, const QString &fontFamily, double fontSize, double pixelsPerMm);

// The reason the data cannot be encoded, or an empty string when it can.
QString check(ReportItem::Symbology symbology, const QString &data);

} // namespace BarcodePainter
