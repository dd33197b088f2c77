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
    if (bytes.isEmpty() || bytes.size() > 2000) {
        if (error)
            *error = QStringLiteral("条码内容为空或太长");
        return nullptr;
    }
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()), 0);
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
           bool showText, const QString &fontFamily, double pixelsPerMm)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return false;
    const Symbol symbol = encode(symbology, data, showText, nullptr);
    if (!symbol)
        return false;
    const zint_vector *vector = symbol->vector;
    if (vector->width <= 0 || vector->height <= 0)
        return false;

    double sx = rect.width() / vector->width;
    double sy = rect.height() / vector->height;
    QPointF origin = rect.topLeft();
    if (symbology == ReportItem::Symbology::QrCode) {
        const double s = std::min(sx, sy);
        sx = sy = s;
        origin += QPointF((rect.width() - vector->width * s) / 2, (rect.height() - vector->height * s) / 2);
    }

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect *r = vector->rectangles; r; r = r->next) {
        painter.fillRect(QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy),
                         r->colour == 8 ? Qt::white : Qt::black);
    }
    for (const zint_vector_circle *c = vector->circles; c; c = c->next) {
        const double d = c->diameter;
        painter.setBrush(c->colour ? Qt::white : Qt::black);
        painter.drawEllipse(QRectF(origin.x() + (c->x - d / 2) * sx, origin.y() + (c->y - d / 2) * sy, d * sx, d * sy));
    }
    if (showText) {
        painter.setPen(Qt::black);
        for (const zint_vector_string *s = vector->strings; s; s = s->next) {
            const double height = s->fsize * sy; // device units
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
            const double width = std::max<double>(s->width, vector->width) * sx;
            const QPointF base(origin.x() + s->x * sx, origin.y() + s->y * sy);
            QRectF box(base.x() - width / 2, base.y() - height * 1.2, width, height * 1.4);
            Qt::Alignment align = Qt::AlignHCenter;
            if (s->halign == 1) {
                box.moveLeft(base.x());
                align = Qt::AlignLeft;
            } else if (s->halign == 2) {
                box.moveRight(base.x());
                align = Qt::AlignRight;
            }
            painter.setFont(PagePainter::font(painter, fontFamily, height / pixelsPerMm * 72.0 / 25.4, pixelsPerMm));
            painter.drawText(box, align | Qt::AlignBottom | Qt::TextDontClip, text);
        }
    }
    painter.restore();
    return true;
}

} // namespace BarcodePainter
