#pragma once

#include <QString>
#include <QStringList>

// What a reader finds in a printed PDF, read back with poppler's tools.
namespace PdfText {

// True when pdftotext and pdfinfo are installed.
bool available();
// The text of each page (pdftotext -layout), in page order.
QStringList pages(const QString &pdf);
// pdfinfo's report (page size, page count).
QString info(const QString &pdf);

} // namespace PdfText
