/*
 * Program titles: the window caption and a tray hint written without the space.
 */
#pragma once

#include <QString>

namespace AppTitle {
inline QString text() { return QStringLiteral("青禾送货单打印软件V6 专业版"); }
inline QString trayHint() { return QStringLiteral("青禾送货单打印软件V6专业版"); }
}
