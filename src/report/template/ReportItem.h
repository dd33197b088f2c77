#pragma once

#include <QByteArray>
#include <QString>

// One object on a band. All geometry is in millimetres from the band's top-left corner.
struct ReportItem
{
    enum class Kind { Text, Picture, Barcode, Line, Rect };
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };
    enum class Symbology { Code128, Ean13, QrCode };
    enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

    Kind kind = Kind::Text;
    QString name;
    double x = 0;
    double y = 0;
    double width = 30;
    double height = 6;
    bool visible = true;

    // Text: the content with [data fields] and [expressions]; for a barcode, its data.
    QString text;
    QString fontFamily = QStringLiteral("WenQuanYi Micro Hei");
    double fontSize = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    bool wordWrap = false;
    QString numberFormat; // "%2.2n": thousands separators and 2 decimals; empty = plain
    QString color = QStringLiteral("#000000");

    // Frame around text, picture and barcode items; also the pen of lines and rectangles.
    int frameSides = 0;
    double lineWidth = 0.2; // millimetres
    QString fillColor; // empty = no fill

    // Picture: the encoded image (PNG, JPEG, BMP …) as stored.
    QByteArray imageData;
    bool keepAspect = true;

    // Barcode.
    Symbology symbology = Symbology::Code128;
    bool showBarcodeText = true;

    bool operator==(const ReportItem &other) const = default;
};
