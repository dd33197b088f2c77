/*
 * Turns a picture file into the PNG bytes stored as the firm's logo. Checks run from cheapest to
 * dearest: the file exists, it is at most 32 MiB, its format is read from the content, and its
 * dimensions are checked. Only then is the picture decoded, scaled to fit largest and encoded
 * again as PNG.
 */
#include "core/masterdata/CompanyLogo.h"

#include "core/common/CoreError.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace CompanyLogo {

namespace {

constexpr qint64 largestFile = 32 * 1024 * 1024;
constexpr int largestSide = 20000; // pixels; more is no picture a firm would use as a logo

CoreError refused(const QString &path, const QString &why)
{
    // The message names the file, says why it is refused and lists the formats that are accepted.
    return CoreError(QStringLiteral("文件“%1”%2\n标志可以是 PNG、JPEG、BMP 或 GIF 图片。").arg(QDir::toNativeSeparators(path), why));
}

} // namespace

QByteArray fromFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw refused(path, QStringLiteral("不存在。"));
    if (info.size() > largestFile)
        throw refused(path, QStringLiteral("太大，不像是一个标志图片。"));
    // The format is told by the content, not by the file's name.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (!QList<QByteArray>{"png", "jpeg", "jpg", "bmp", "gif"}.contains(format))
        throw refused(path, QStringLiteral("不是图片文件。"));
    const QSize size = reader.size();
    // Checked before read() decodes the pixels, so an oversized picture is refused without being
    // decoded.
    if (size.width() > largestSide || size.height() > largestSide)
        throw refused(path, QStringLiteral("的图片太大。"));
    QImage image = reader.read();
    if (image.isNull())
        throw refused(path, QStringLiteral("不是可读的图片（%1）。").arg(reader.errorString()));
    // Scaling keeps the aspect ratio: 960×300 is scaled by the smaller of 480/960 and 240/300,
    // which gives 480×150.
    if (image.width() > largest.width() || image.height() > largest.height())
        image = image.scaled(largest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The PNG is written into memory through a QBuffer over png.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw refused(path, QStringLiteral("无法转换为标志图片。"));
    return png;
}

} // namespace CompanyLogo
