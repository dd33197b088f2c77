/*
 * Paints icons at run time. drawTile fills a rounded square with a top-to-bottom gradient of one
 * colour, outlines it in a darker shade and centres a bold white glyph in it. tile bundles five
 * sizes into one QIcon. The application picture uses 送 on a fixed green.
 */
#include "ui/widgets/AppIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace AppIcons {

static QPixmap drawTile(const QString &glyph, const QColor &colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // At 32 px the tile is inset 1.92 px on each side, is 28.16 px wide and has 6.4 px corners.
    // The glyph is int(17.92) = 17 px high and the outline qMax(1.0, 1.0) = 1 px wide.
    const QRectF box(size * 0.06, size * 0.06, size * 0.88, size * 0.88);
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, colour.lighter(125));
    gradient.setColorAt(1, colour.darker(115));
    QPainterPath path;
    path.addRoundedRect(box, size * 0.2, size * 0.2);
    painter.fillPath(path, gradient);
    painter.setPen(QPen(colour.darker(140), qMax(1.0, size / 32.0)));
    painter.drawPath(path);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(int(size * 0.56));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, glyph);
    return pixmap;
}

QIcon tile(const QString &glyph, const QColor &colour)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(drawTile(glyph, colour, size));
    return icon;
}

static const QColor applicationColour(0x2e, 0x8b, 0x57);

QIcon application()
{
    return tile(QStringLiteral("送"), applicationColour);
}

QPixmap applicationPixmap(int size)
{
    return drawTile(QStringLiteral("送"), applicationColour, size);
}

} // namespace AppIcons
