#pragma once

#include "report/template/ReportItem.h"

#include <QList>
#include <QSizeF>

// One finished page: its paper size and what to draw, in millimetres from the paper's corner.
// Elements are items whose expressions are already evaluated; hidden items are not among them.
struct RenderedPage
{
    QSizeF paperSize;
    QList<ReportItem> elements;

    // The elements' texts in drawing order, handy to check what a page says.
    QStringList texts() const;
};
