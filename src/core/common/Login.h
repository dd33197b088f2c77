#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The log-in rules of loginForm as one operation: find the user by the name as typed and
// compare the password, answering with the exact message the window shows on refusal.
namespace Login {

enum class Focus { None, UserName, Password };

struct Result
{
    bool accepted = false;
    QString message;          // refusal text, empty on success
    Focus focus = Focus::None; // where the window puts the focus after a refusal
    QVariant userId;          // usertable.id of the row let in
    QString storedName;       // 用户 of that row
    QString right;            // 权限 of that row ("" when null)
};

inline QString emptyNameMessage() { return QStringLiteral("请先选择或者输入用户ID!"); }
inline QString wrongPasswordMessage() { return QStringLiteral("密码不正确,请重新输入!"); }
inline QString unknownUserMessage() { return QStringLiteral("用户或密码不正确,请重新输入!"); }

// Blanks around name and password are ignored, the case of Latin letters in the name too;
// the password is case-sensitive. A user without password gets in only with an empty box.
// A name that matches no user is refused (never let in with an empty right).
Result check(const QSqlDatabase &db, const QString &typedName, const QString &typedPassword);

// "SELECT distinct 用户 FROM usertable order by 用户": the names offered in the log-in list.
QStringList userNames(const QSqlDatabase &db);

// Upper-cases a-z only, leaving every other letter as it is.
QString latinUpper(const QString &text);

} // namespace Login
