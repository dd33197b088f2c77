/*
 * Checks a typed name and password against usertable and lists the names offered for log-in. check
 * looks up one row by the upper-cased, trimmed name, for example " admin " as "ADMIN". From that
 * row it decides between letting the user in, a wrong password and an unknown user.
 */
#include "core/common/Login.h"

#include "core/common/Passwords.h"
#include "core/db/Sql.h"

#include <QStringList>

namespace Login {

QString latinUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

Result check(const QSqlDatabase &db, const QString &typedName, const QString &typedPassword)
{
    Result result;
    if (typedName.isEmpty()) {
        result.message = emptyNameMessage();
        result.focus = Focus::UserName;
        return result;
    }

    // The row of that name, an exact spelling first when two names differ only in case.
    QSqlQuery query = Sql::exec(db,
                                QStringLiteral("SELECT id, 用户, 密码, 权限 FROM usertable "
                                               "WHERE UPPER(TRIM(用户)) = :key "
                                               "ORDER BY CASE WHEN 用户 = :typed THEN 0 ELSE 1 END, id LIMIT 1"),
                                {{":key", latinUpper(typedName.trimmed())}, {":typed", typedName}});
    const bool found = query.next();
    const QString password = typedPassword.trimmed();

    // SQL UPPER may fold more letters than latinUpper, so the names are compared again here. A
    // stored password that is not a Passwords hash never verifies.
    if (found && !query.value(2).isNull()) {
        const bool sameName = latinUpper(query.value(1).toString().trimmed()) == latinUpper(typedName.trimmed());
        if (!sameName || !Passwords::verify(password, query.value(2).toString())) {
            result.message = wrongPasswordMessage();
            result.focus = Focus::Password;
            return result;
        }
    } else if (!found || !password.isEmpty()) {
        result.message = unknownUserMessage();
        result.focus = Focus::Password;
        return result;
    }

    result.accepted = true;
    result.userId = query.value(0);
    result.storedName = query.value(1).toString();
    result.right = query.value(3).toString();
    return result;
}

QStringList userNames(const QSqlDatabase &db)
{
    QStringList names;
    // Null names are left out, so the list holds no blank entry.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT DISTINCT 用户 FROM usertable WHERE 用户 IS NOT NULL ORDER BY 用户"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

} // namespace Login
