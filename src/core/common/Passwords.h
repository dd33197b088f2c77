#pragma once

#include <QString>

// Passwords are never stored as typed: a salted PBKDF2-HMAC-SHA256 digest is kept as one text,
// "pbkdf2-sha256$iterations$salt$hash" (salt and hash in base64).
namespace Passwords {

inline constexpr int defaultIterations = 120000;

QString hash(const QString &password, int iterations = defaultIterations);

// True when password digests to the stored text; a stored text in any other form never matches.
bool verify(const QString &password, const QString &stored);

bool isHashed(const QString &stored);

} // namespace Passwords
