#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// The firm's logo (销货单位.公司图标) as "加入标志" stores it.
namespace CompanyLogo {

// A logo is scaled down to fit this box before it is stored; smaller pictures keep their size.
inline constexpr QSize largest{480, 240};

// Reads a PNG, JPEG, BMP or GIF file and returns the picture as PNG, scaled down to fit largest.
// Anything else (another format, a damaged or empty file, a file too big to be a logo) is refused
// with CoreError naming the file.
QByteArray fromFile(const QString &path);

} // namespace CompanyLogo
