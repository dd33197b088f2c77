#pragma once

#include "report/template/ReportTemplate.h"

// The delivery-note layouts a new database ships with.
namespace DeliveryNoteFormats {

struct Layout
{
    QString title;
    double paperWidth = 241;
    double paperHeight = 140;
    double marginSide = 12;
    double marginTop = 5;
    double marginBottom = 5;
    double scale = 1.0;   // font and row height factor
    bool compact = false; // three forms to a page: fewer header rows
    bool prices = true;
    bool dateParts = true; // yy / mm / dd in the footer
};

ReportTemplate build(const Layout &layout);

} // namespace DeliveryNoteFormats
