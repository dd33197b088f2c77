#include "core/db/ServerAddress.h"

QString ServerAddress::text() const
{
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
}
