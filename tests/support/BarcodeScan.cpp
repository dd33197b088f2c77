/*
 * Reads barcodes from a rendered PDF for tests by calling two external tools: pdftoppm turns page
 * 1 into a 300 dpi PNG, and zbarimg scans crops of that image. available reports whether both
 * tools can be found on the executable search path, so callers can skip scanning when they cannot.
 * areas returns one string per requested area in the same order. An entry stays empty when
 * rendering, loading or scanning fails or when nothing is found.
 */
#include "support/BarcodeScan.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace BarcodeScan {

bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

QStringList areas(const QString &pdf, const QList<QRectF> &areasMm)
{
    constexpr double dpi = 300;
    // One empty string per area, so every early return still gives a list of the right length.
    QStringList result(areasMm.size());
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                              QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                              QStringLiteral("-l"), QStringLiteral("1"), pdf, stem});
    // Waits up to two minutes; a timeout or a nonzero exit code returns every entry empty.
    if (!render.waitForFinished(120000) || render.exitCode() != 0)
        return result;
    const QImage page(stem + QStringLiteral(".png"));
    if (page.isNull())
        return result;

    QStringList files;
    for (int i = 0; i < areasMm.size(); ++i) {
        const QRectF &mm = areasMm.at(i);
        // Converts millimetres to pixels at 300 dpi, with 25.4 mm to the inch, so a 60 mm wide
        // area becomes about 709 px. toAlignedRect rounds outward, and the intersection keeps the
        // crop inside the page.
        const QRect px = QRectF(mm.x() * dpi / 25.4, mm.y() * dpi / 25.4, mm.width() * dpi / 25.4, mm.height() * dpi / 25.4)
                             .toAlignedRect()
                             .intersected(page.rect());
        // White around the crop gives the scanner the quiet zone a label edge may lack.
        QImage crop(px.size() + QSize(80, 80), QImage::Format_RGB32);
        crop.fill(Qt::white);
        // Copies the crop pixel by pixel inside a 40 px white border on every side.
        for (int y = 0; y < px.height(); ++y)
            for (int x = 0; x < px.width(); ++x)
                crop.setPixel(x + 40, y + 40, page.pixel(px.x() + x, px.y() + y));
        const QString file = dir.filePath(QStringLiteral("area%1.png").arg(i));
        crop.save(file);
        files << file;
    }
    QProcess scan;
    // A single zbarimg run scans all crops; its --xml output names each file in a source element,
    // so the results can be matched back to their areas.
    scan.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--xml"), QStringLiteral("-q")} + files);
    if (!scan.waitForFinished(120000))
        return result;
    const QString xml = QString::fromUtf8(scan.readAllStandardOutput());
    static const QRegularExpression source(QStringLiteral("<source href='([^']*)'>(.*?)</source>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression symbol(QStringLiteral("<symbol type='([^']*)'[^>]*>.*?<data><!\\[CDATA\\[(.*?)\\]\\]></data>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    for (auto it = source.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Maps the source href back to an area index; a source that is not one of the crop files
        // is skipped.
        const int index = files.indexOf(match.captured(1));
        if (index < 0)
            continue;
        QStringList found;
        for (auto s = symbol.globalMatch(match.captured(2)); s.hasNext();) {
            const QRegularExpressionMatch m = s.next();
            // Each symbol is recorded as type:data, for example QR-Code:SH1.
            found << m.captured(1) + u':' + m.captured(2);
        }
        // Several symbols found in one area are joined with |.
        result[index] = found.join(u'|');
    }
    return result;
}

} // namespace BarcodeScan
