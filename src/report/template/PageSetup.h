#pragma once

#include <QSizeF>

// Paper size and margins in millimetres; width and height are given for portrait.
struct PageSetup
{
    double width = 210;
    double height = 297;
    bool landscape = false;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;

    // The sheet as it is printed, with the orientation applied.
    QSizeF paperSize() const { return landscape ? QSizeF(height, width) : QSizeF(width, height); }
    double printableWidth() const { return paperSize().width() - marginLeft - marginRight; }
    double printableHeight() const { return paperSize().height() - marginTop - marginBottom; }

    bool operator==(const PageSetup &other) const = default;
};
