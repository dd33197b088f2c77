/*
 * Builds a ServerAddress from a postgresql URL or from the [server] group of the ini file in the
 * program folder, and formats one back as text for messages. Both readers check for a password
 * before anything else and share the port range check. Each throws CoreError with a message meant
 * for the user rather than return a partial address. fromIni returns nullopt when the file or the
 * group is absent, so the caller can fall back to another source; fromUrl has no such case and
 * throws on every bad shape.
 */
#include "core/db/ServerAddress.h"

#include "core/common/CoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

// A host that contains a colon is taken as IPv6 and bracketed: host "::1", port 5432 and database
// "firm" give "[::1]:5432/firm". The user is not shown.
QString ServerAddress::text() const
{
    // An IPv6 host keeps its brackets, so the port stays readable.
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    return QStringLiteral("%1:%2/%3").arg(shownHost).arg(port).arg(database);
}

namespace ServerChoice {

namespace {

// Appended to both password refusals, in fromUrl and in fromIni.
const QString passwordAdvice = QStringLiteral(
    "密码请写在 ~/.pgpass（或环境变量 PGPASSFILE 指定的文件）里，或在程序启动时输入。");

bool validPort(int port)
{
    // 0 is refused, and so is anything above the 16-bit range.
    return port >= 1 && port <= 65535;
}

} // namespace

ServerAddress fromUrl(const QString &text)
{
    // In StrictMode a malformed URL leaves url invalid. That is only tested after the password
    // check, so even a malformed address with a password gets the password message.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // Decoded fully, so "user=a%20b" yields the user "a b".
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);

    // Checked first and without repeating the address: it must not show the password again.
    bool hasPassword = !url.password().isEmpty() || url.userInfo(QUrl::FullyEncoded).contains(u':');
    // The userInfo test above also catches "name:@host", whose empty password password() reports
    // as empty. This loop adds a "password" query key in any letter case.
    for (const auto &item : items)
        hasPassword = hasPassword || item.first.compare(QStringLiteral("password"), Qt::CaseInsensitive) == 0;
    if (hasPassword)
        throw CoreError(QStringLiteral("数据库地址里不能写密码。") + passwordAdvice);

    // Built once with the trimmed text and thrown by every later shape check.
    const CoreError badShape(QStringLiteral("数据库地址“%1”不是 postgresql://主机:端口/数据库名?user=用户名 的形式。")
                                 .arg(text.trimmed()));
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("postgresql") && scheme != QStringLiteral("postgres")))
        throw badShape;

    ServerAddress address;
    address.host = url.host(QUrl::FullyDecoded);
    // Without a port in the URL, the struct's default 5432 is kept.
    const int port = url.port(address.port);
    // "/firm" becomes "firm". "/" leaves an empty name and "/a/b" leaves "a/b", and the next check
    // refuses both.
    QString database = url.path(QUrl::FullyDecoded);
    if (database.startsWith(u'/'))
        database.remove(0, 1);
    // A fragment such as "#x" is refused too.
    if (address.host.isEmpty() || database.isEmpty() || database.contains(u'/') || !validPort(port)
        || url.hasFragment())
        throw badShape;
    address.port = port;
    address.database = database;
    // The user may come from "name@host" or from ?user=. If both are given, they must be equal.
    address.user = url.userName(QUrl::FullyDecoded);
    // "?user=bob" with "bob@host" passes, while "?user=ann" with "bob@host" is refused. So are
    // "?user=" and "?sslmode=require". A repeated user key with the same value passes.
    for (const auto &[key, value] : items) {
        // Anything but the user (sslmode, options, ...) would be dropped without a word: refused.
        if (key != QStringLiteral("user") || value.isEmpty()
            || (!address.user.isEmpty() && address.user != value))
            throw badShape;
        address.user = value;
    }
    return address;
}

std::optional<ServerAddress> fromIni(const QString &programFolder)
{
    const QString path = QDir(programFolder).filePath(iniFileName);
    // No file means no choice from the ini, not an error.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        throw CoreError(QStringLiteral("%1 读不出来：%2").arg(iniFileName, QDir::toNativeSeparators(path)));
    const QString group = QStringLiteral("server");
    // A file without [server] is treated like no file.
    if (!settings.childGroups().contains(group))
        return std::nullopt;
    settings.beginGroup(group);

    const auto fail = [](const QString &why) {
        return CoreError(QStringLiteral("%1 的 [server] %2").arg(iniFileName, why));
    };
    const QStringList known{QStringLiteral("host"), QStringLiteral("port"), QStringLiteral("database"),
                            QStringLiteral("user")};
    // Known keys are matched case-sensitively, so "Host" is refused as unknown. A password key is
    // caught in any letter case.
    for (const QString &key : settings.childKeys()) {
        if (key.compare(QStringLiteral("password"), Qt::CaseInsensitive) == 0)
            throw fail(QStringLiteral("里不能写密码（键 %1）。").arg(key) + passwordAdvice);
        if (!known.contains(key))
            throw fail(QStringLiteral("里的键 %1 不认识：只能有 host、port、database、user。").arg(key));
    }
    // A value with a comma reads as a list: put back as written.
    const auto value = [&settings](const QString &key) {
        const QVariant v = settings.value(key);
        // QSettings reads "a,b" as a list of two strings. Joining them with a comma gives back
        // "a,b". The value is trimmed either way.
        return (v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString()).trimmed();
    };

    ServerAddress address;
    address.host = value(QStringLiteral("host"));
    if (address.host.isEmpty())
        throw fail(QStringLiteral("缺少 host（数据库服务器的主机名或地址）。"));
    address.database = value(QStringLiteral("database"));
    if (address.database.isEmpty())
        throw fail(QStringLiteral("缺少 database（数据库名）。"));
    const QString port = value(QStringLiteral("port"));
    // A missing or empty port keeps 5432. " 5433 " passes after trimming, but "abc" and "0" are
    // refused.
    if (!port.isEmpty()) {
        bool ok = false;
        address.port = port.toInt(&ok);
        if (!ok || !validPort(address.port))
            throw fail(QStringLiteral("里的 port “%1”不是端口号（1 到 65535 的数字）。").arg(port));
    }
    // The user key is optional and may stay empty.
    address.user = value(QStringLiteral("user"));
    return address;
}

} // namespace ServerChoice
