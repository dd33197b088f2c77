#pragma once

#include <QString>
#include <optional>

// Where a firm's shared PostgreSQL database is: chosen in qinghe.ini beside qvjxc.ini, or on the command
// line with --db postgresql://host:port/dbname?user=name. No password is ever part of it: libpq finds
// one in PGPASSFILE or ~/.pgpass, or the program asks at start and keeps it in memory only.
struct ServerAddress
{
    QString host;
    int port = 5432;
    QString database;
    QString user;

    // "host:port/database", for messages.
    QString text() const;
};

namespace ServerChoice {

inline const QString iniFileName = QStringLiteral("qinghe.ini");

// The address of a --db value. Throws CoreError for anything but a postgresql:// (or postgres://)
// address with a host and a database name, and for an address that carries a password.
ServerAddress fromUrl(const QString &url);

// The [server] group of qinghe.ini in the program folder (host, port, database, user); nullopt when
// there is no such file or group. Throws CoreError for a group without host or database, a port that
// is not a number, or a password written in the file.
std::optional<ServerAddress> fromIni(const QString &programFolder);

} // namespace ServerChoice
