/*
 * Encodes barcode data with libzint and paints the vector output with QPainter. encode creates a
 * zint symbol owned by a unique_ptr that frees it with ZBarcode_Delete, and returns null with an
 * error text on failure. check runs encode only for that error. paint scales the symbol's
 * rectangles and circles into the given rectangle, with an optional text line below the bars.
 */
#include "report/barcode/BarcodePainter.h"

#include "report/render/PagePainter.h"

#include <zint.h>

#include <QFont>
#include <QPainter>
#include <memory>

namespace BarcodePainter {

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Code128, and any value not listed, falls through to BARCODE_CODE128.
int zintType(ReportItem::Symbology symbology)
{
    switch (symbology) {
    case ReportItem::Symbology::Ean13:
        return BARCODE_EANX;
    case ReportItem::Symbology::QrCode:
        return BARCODE_QRCODE;
    case ReportItem::Symbology::Code128:
        break;
    }
    return BARCODE_CODE128;
}

Symbol encode(ReportItem::Symbology symbology, const QString &data, bool showText, QString *error)
{
    Symbol symbol(ZBarcode_Create());
    if (!symbol) {
        if (error)
            *error = QStringLiteral("条码库无法使用");
        return nullptr;
    }
    symbol->symbology = zintType(symbology);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = showText ? 1 : 0;
    if (symbology == ReportItem::Symbology::QrCode)
        symbol->option_1 = 2; // error correction level M
    const QByteArray bytes = data.toUtf8();
    // Empty data, or more than 2000 UTF-8 bytes, is refused before zint is called, with a message
    // of its own.
    if (bytes.isEmpty() || bytes.size() > 2000) {
        if (error)
            *error = QStringLiteral("条码内容为空或太长");
        return nullptr;
    }
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()), 0);
    // Results below ZINT_ERROR are warnings and still draw; a symbol without vector output counts
    // as a failure.
    if (result >= ZINT_ERROR || !symbol->vector) {
        if (error)
            *error = QString::fromUtf8(symbol->errtxt);
        return nullptr;
    }
    return symbol;
}

} // namespace

QString check(ReportItem::Symbology symbology, const QString &data)
{
    QString error;
    encode(symbology, data, false, &error);
    return error;
}

bool paint(QPainter &painter, const QRectF &rect, ReportItem::Symbology symbology, const QString &data,
           bool showText, const QString &fontFamily, double fontSize, double pixelsPerMm)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return false;
    // zint's own text scales with the bars; ours keeps the item's font size under them.
    const Symbol symbol = encode(symbology, data, false, nullptr);
    if (!symbol)
        return false;
    const zint_vector *vector = symbol->vector;
    if (vector->width <= 0 || vector->height <= 0)
        return false;

    QRectF bars = rect;
    QRectF textBox;
    const bool withText = showText && symbology != ReportItem::Symbology::QrCode;
    if (withText) {
        // The text band is the font's point size in millimetres plus a quarter, scaled by
        // pixelsPerMm, but never more than half the rectangle. For example, 9 pt at 10 px/mm gives
        // 9 × 25.4 / 72 × 1.25 × 10 ≈ 39.7 px, which is cut to 30 in a rectangle 60 px high.
        const double textHeight = std::min(rect.height() / 2, fontSize * 25.4 / 72.0 * 1.25 * pixelsPerMm);
        bars.setBottom(rect.bottom() - textHeight);
        textBox = QRectF(rect.left(), bars.bottom(), rect.width(), textHeight);
    }
    double sx = bars.width() / vector->width;
    double sy = bars.height() / vector->height;
    QPointF origin = bars.topLeft();
    // A QR code takes the smaller scale on both axes and is centred. For example, bars of 100×60
    // over a 21×21 symbol give s = 60/21, a 60 px square placed 20 px in from the left.
    if (symbology == ReportItem::Symbology::QrCode) {
        const double s = std::min(sx, sy);
        sx = sy = s;
        origin += QPointF((bars.width() - vector->width * s) / 2, (bars.height() - vector->height * s) / 2);
    }

    // save and restore leave the caller's pen, brush and font as they were.
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const zint_vector_rect *r = vector->rectangles; r; r = r->next) {
        painter.fillRect(QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy),
                         r->colour == 8 ? Qt::white : Qt::black);
    }
    for (const zint_vector_circle *c = vector->circles; c; c = c->next) {
        const double d = c->diameter;
        painter.setBrush(c->colour ? Qt::white : Qt::black);
        painter.drawEllipse(QRectF(origin.x() + (c->x - d / 2) * sx, origin.y() + (c->y - d / 2) * sy, d * sx, d * sy));
    }
    if (withText) {
        const QString text = symbol->text[0] ? QString::fromUtf8(reinterpret_cast<const char *>(symbol->text)) : data;
        painter.setPen(Qt::black);
        painter.setFont(PagePainter::font(painter, fontFamily, fontSize, pixelsPerMm));
        painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter, text);
    }
    painter.restore();
    return true;
}

} // namespace BarcodePainter
