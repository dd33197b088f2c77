/*
 * Decides whether a customer name is free by comparing names trimmed on both sides. It also builds
 * the messages that name the customer already holding a name. The set and list readers serve bulk
 * imports and name boxes.
 */
#include "core/masterdata/CustomerNames.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"

#include <QStringList>

namespace CustomerNames {

namespace {

// Code and address tell two shops of one name apart for the clerk.
QString details(const Holder &holder)
{
    QStringList parts;
    if (!holder.code.trimmed().isEmpty())
        parts << QStringLiteral("编号 %1").arg(holder.code.trimmed());
    if (!holder.address.trimmed().isEmpty())
        parts << QStringLiteral("地址 %1").arg(holder.address.trimmed());
    // Empty when neither code nor address is filled in, so the message then shows the name alone;
    // with both filled it reads （编号 …，地址 …）.
    return parts.isEmpty() ? QString() : QStringLiteral("（%1）").arg(parts.join(QStringLiteral("，")));
}

} // namespace

std::optional<Holder> holder(const QSqlDatabase &db, const QString &name, std::optional<int> exceptPsid)
{
    const QString trimmed = name.trimmed();
    // A blank name is never counted as taken.
    if (trimmed.isEmpty())
        return std::nullopt;
    // Names written before they were trimmed still count: "华南五金 " is 华南五金.
    QSqlQuery query = Sql::exec(db,
                                QStringLiteral("SELECT psid, 客户名称, 客户编号, 送货地址 FROM cust "
                                               "WHERE TRIM(客户名称) = :mc AND psid <> :self ORDER BY psid LIMIT 1"),
                                {{":mc", trimmed}, {":self", exceptPsid.value_or(-1)}});
    if (!query.next())
        return std::nullopt;
    return Holder{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                  query.value(3).toString()};
}

QString cleaned(const QString &name)
{
    // Trimming comes before the cut, so leading blanks do not use up the 255 characters.
    return name.trimmed().left(255);
}

QSet<QString> takenNames(const QSqlDatabase &db)
{
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT 客户名称 FROM cust WHERE 客户名称 IS NOT NULL"));
    QSet<QString> names;
    while (query.next())
        names.insert(query.value(0).toString().trimmed());
    return names;
}

QString nameOf(const QSqlDatabase &db, const QVariant &psid)
{
    return Sql::scalar(db, QStringLiteral("SELECT 客户名称 FROM cust WHERE psid = :id"), {{":id", psid}}).toString();
}

QString takenMessage(const Holder &holder)
{
    return QStringLiteral("已有客户“%1”%2，客户名称不能重复，请换一个名称。").arg(holder.name.trimmed(), details(holder));
}

void requireFree(const QSqlDatabase &db, const QString &name, std::optional<int> exceptPsid)
{
    if (const std::optional<Holder> existing = holder(db, name, exceptPsid))
        throw CoreError(takenMessage(*existing));
}

QStringList sortedNames(const QSqlDatabase &db)
{
    // DISTINCT compares the names as stored, untrimmed.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT DISTINCT 客户名称 FROM cust WHERE 客户名称 IS NOT NULL ORDER BY 客户名称"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QString sharedNameRefusal(const QSqlDatabase &db, int psid)
{
    const QVariant name = Sql::scalar(db, QStringLiteral("SELECT 客户名称 FROM cust WHERE psid = :psid"), {{":psid", psid}});
    // When psid has no row the name reads as empty, so holder() returns nullopt and the refusal is
    // empty.
    const std::optional<Holder> other = holder(db, name.toString(), psid);
    if (!other)
        return QString();
    return QStringLiteral("另有一个客户也叫“%1”%2。同名的客户会共用送货清单、单价和欠款，"
                          "请先在左边的客户栏用“修改客户”把其中一个改名，再打印或保存送货单。")
        .arg(other->name.trimmed(), details(*other));
}

} // namespace CustomerNames
