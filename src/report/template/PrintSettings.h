#pragma once

#include <QString>
#include <QStringList>

// How a format goes to a real printer: which printer, how far the printer's feed is off, and how
// many copies of each page one job makes. Kept with the format; the designer, the preview and
// "保存为PDF" ignore it.
struct PrintSettings
{
    static constexpr int maxCopies = 20;
    static constexpr double maxOffset = 50; // mm either way

    QString printer;       // empty: the default printer
    double offsetX = 0;    // mm; positive moves the print right
    double offsetY = 0;    // mm; positive moves the print down
    int copies = 1;        // pages of each copy follow one another in one job
    QStringList copyNames; // copy n's label object shows copyNames[n-1] ("存根", "客户", "回单")
    QString copyLabel = QStringLiteral("lian"); // the text object that names the copy

    bool isDefault() const { return *this == PrintSettings(); }
    bool operator==(const PrintSettings &other) const = default;
};
