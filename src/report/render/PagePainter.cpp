/*
 * Paints report items given in millimetres onto any QPainter by multiplying coordinates by
 * pixelsPerMm. paintItem fills the background, draws the content by kind, then the frame on top;
 * paint positions each page element from its paper corner. Font sizes are corrected by the ratio
 * of the chosen scale to the device's true resolution, so text keeps its size relative to the
 * boxes at any zoom.
 */
#include "report/render/PagePainter.h"

#include "report/barcode/BarcodePainter.h"

#include <QBuffer>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>

namespace PagePainter {

namespace {

// Applied on the left and right only; vertical alignment uses the full height.
constexpr double textPaddingMm = 0.6;

// The image format is detected from the bytes; a failed read gives a null image, which
// paintPicture skips.
QImage decode(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    return reader.read();
}

void paintFrame(QPainter &painter, const ReportItem &item, const QRectF &rect, double pixelsPerMm)
{
    if (!item.frameSides)
        return;
    // The width is floored at 0.01 device units so a zero lineWidth still gives a visible line;
    // square caps make the sides meet at the corners.
    QPen pen(QColor(item.color), std::max(0.01, item.lineWidth * pixelsPerMm));
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    if (item.frameSides & ReportItem::FrameLeft)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (item.frameSides & ReportItem::FrameTop)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (item.frameSides & ReportItem::FrameRight)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (item.frameSides & ReportItem::FrameBottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void paintText(QPainter &painter, const ReportItem &item, const QRectF &rect, double pixelsPerMm)
{
    if (item.text.isEmpty())
        return;
    QFont font = PagePainter::font(painter, item.fontFamily, item.fontSize, pixelsPerMm);
    font.setBold(item.bold);
    font.setItalic(item.italic);
    font.setUnderline(item.underline);
    painter.setFont(font);
    painter.setPen(QColor(item.color));
    int flags = 0;
    switch (item.hAlign) {
    case ReportItem::HAlign::Left: flags |= Qt::AlignLeft; break;
    case ReportItem::HAlign::Center: flags |= Qt::AlignHCenter; break;
    case ReportItem::HAlign::Right: flags |= Qt::AlignRight; break;
    }
    switch (item.vAlign) {
    case ReportItem::VAlign::Top: flags |= Qt::AlignTop; break;
    case ReportItem::VAlign::Center: flags |= Qt::AlignVCenter; break;
    case ReportItem::VAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    const double pad = textPaddingMm * pixelsPerMm;
    // Text is laid out in the padded box but clipped to the full rect, so overflow cannot spill
    // onto neighbouring items.
    const QRectF inner = rect.adjusted(pad, 0, -pad, 0);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(inner, flags, item.text);
    painter.restore();
}

void paintPicture(QPainter &painter, const ReportItem &item, const QRectF &rect)
{
    if (item.imageData.isEmpty())
        return;
    const QImage image = decode(item.imageData);
    if (image.isNull())
        return;
    QRectF target = rect;
    // The image is fitted and centred: a 200×100 image in a 50×50 rect is drawn 50×25, centred
    // vertically.
    if (item.keepAspect) {
        const QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(), size);
        target.moveCenter(rect.center());
    }
    painter.drawImage(target, image);
}

} // namespace

// Example: a 300 dpi device gives about 11.81 units per millimetre.
double truePixelsPerMm(const QPainter &painter)
{
    return painter.device()->logicalDpiY() / 25.4;
}

QFont font(const QPainter &painter, const QString &family, double points, double pixelsPerMm)
{
    QFont font(family);
    const double dpi = std::max(1, painter.device()->logicalDpiY());
    // When pixelsPerMm equals truePixelsPerMm, the point size is unchanged; at twice the true
    // scale it doubles. The dpi is clamped to 1 to avoid dividing by zero, and the size is floored
    // at 0.1.
    font.setPointSizeF(std::max(0.1, points * pixelsPerMm * 25.4 / dpi));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void paintItem(QPainter &painter, const ReportItem &item, const QRectF &rect, double pixelsPerMm)
{
    painter.save();
    // Lines get no fill, because their rect only spans the two end points.
    if (!item.fillColor.isEmpty() && item.kind != ReportItem::Kind::Line)
        painter.fillRect(rect, QColor(item.fillColor));
    switch (item.kind) {
    case ReportItem::Kind::Text:
        paintText(painter, item, rect, pixelsPerMm);
        paintFrame(painter, item, rect, pixelsPerMm);
        break;
    case ReportItem::Kind::Picture:
        paintPicture(painter, item, rect);
        paintFrame(painter, item, rect, pixelsPerMm);
        break;
    case ReportItem::Kind::Barcode:
        BarcodePainter::paint(painter, rect, item.symbology, item.text, item.showBarcodeText, item.fontFamily,
                              item.fontSize, pixelsPerMm);
        paintFrame(painter, item, rect, pixelsPerMm);
        break;
    case ReportItem::Kind::Line: {
        QPen pen(QColor(item.color), std::max(0.01, item.lineWidth * pixelsPerMm));
        painter.setPen(pen);
        // A line runs corner to corner of its rect, so zero height gives a horizontal line and
        // zero width a vertical one.
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        break;
    }
    case ReportItem::Kind::Rect: {
        QPen pen(QColor(item.color), std::max(0.01, item.lineWidth * pixelsPerMm));
        // A zero lineWidth draws no outline; the fill, if any, was already painted above.
        painter.setPen(item.lineWidth > 0 ? pen : QPen(Qt::NoPen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        break;
    }
    }
    painter.restore();
}

// Items are drawn in list order, so later elements cover earlier ones.
void paint(QPainter &painter, const RenderedPage &page, double pixelsPerMm, QPointF origin)
{
    for (const ReportItem &element : page.elements) {
        const QRectF rect(origin.x() + element.x * pixelsPerMm, origin.y() + element.y * pixelsPerMm,
                          element.width * pixelsPerMm, element.height * pixelsPerMm);
        paintItem(painter, element, rect, pixelsPerMm);
    }
}

} // namespace PagePainter
