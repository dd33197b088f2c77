#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reads printed barcodes back as a scanner would: the first page of a PDF is rendered at 300 dpi
// (pdftoppm) and each area is decoded on its own (zbarimg), so that equal barcodes side by side
// are each counted and a barcode in the wrong place shows.
namespace BarcodeScan {

// True when pdftoppm and zbarimg are installed.
bool available();

// For each area (millimetres from the paper's top-left corner) what is read there, as
// "TYPE:data" ("CODE-128:SP-0042"), several joined by '|'; empty when nothing is read.
QStringList areas(const QString &pdf, const QList<QRectF> &areasMm);

} // namespace BarcodeScan
