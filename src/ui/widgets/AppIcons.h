#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own pictures, drawn at run time: a rounded coloured tile with one character,
// crisp at any size and readable in Chinese.
namespace AppIcons {

QIcon tile(const QString &glyph, const QColor &colour);

// The application icon: a delivery note on a green tile.
QIcon application();
// The same picture at one size, for the icon files a desktop menu shows.
QPixmap applicationPixmap(int size);

} // namespace AppIcons
