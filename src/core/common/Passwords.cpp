/*
 * Hashes and checks passwords with PBKDF2-HMAC-SHA256. hash makes a fresh 16-byte salt, derives a
 * 32-byte key and joins scheme, iterations, salt and key with '$'. verify parses that text and
 * derives again with the stored salt and iteration count, so a change of the default count leaves
 * older texts readable.
 */
#include "core/common/Passwords.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace Passwords {

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int saltBytes = 16;
constexpr int keyBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, keyBytes);
}

// Compares every byte so the time taken does not tell how much of a guess was right.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

QString hash(const QString &password, int iterations)
{
    QByteArray salt(saltBytes, Qt::Uninitialized);
    // Fills the 16 salt bytes as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), saltBytes / 4);
    const QByteArray key = derive(password, salt, iterations);
    return QStringList{scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(key.toBase64())}
        .join(u'$');
}

bool isHashed(const QString &stored)
{
    // Base64 never contains '$', so a well-formed text splits into exactly four parts.
    const QStringList parts = stored.split(u'$');
    bool numeric = false;
    return parts.size() == 4 && parts.at(0) == scheme && parts.at(1).toInt(&numeric) > 0 && numeric
           && !parts.at(2).isEmpty() && !parts.at(3).isEmpty();
}

bool verify(const QString &password, const QString &stored)
{
    if (!isHashed(stored))
        return false;
    const QStringList parts = stored.split(u'$');
    const int iterations = parts.at(1).toInt();
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    // A key that does not decode to 32 bytes cannot match a derived key, so it is refused before
    // deriving.
    if (salt.isEmpty() || expected.size() != keyBytes)
        return false;
    return sameBytes(derive(password, salt, iterations), expected);
}

} // namespace Passwords
