/*
 * Fills a chooser with customers from cust or suppliers from gys, filtered by typed text.
 * setSearchText, which the constructor also runs once with empty text, builds the statement from
 * the kind. It binds one LIKE pattern per searched column plus one for 拼音首字母, runs the query and
 * hands it to QSqlQueryModel. keyAt, codeAt and nameAt then read columns 0, 1 and 2 of a row,
 * which match the fixed order of the select list.
 */
#include "core/masterdata/PartyChoiceModel.h"

#include "core/common/ReadingInitials.h"
#include "core/db/Sql.h"

PartyChoiceModel::PartyChoiceModel(const QSqlDatabase &db, Kind kind, QObject *parent)
    : QSqlQueryModel(parent), m_db(db), m_kind(kind)
{
    setSearchText({});
}

void PartyChoiceModel::setSearchText(const QString &text)
{
    const bool customers = m_kind == Kind::Customers;
    const QString select = customers ? QStringLiteral("SELECT psid, 客户编号, 客户名称, 送货地址, 联系电话 FROM cust")
                                     : QStringLiteral("SELECT id, 编号, 名称, 地址, 电话 FROM gys");
    const QString order = customers ? QStringLiteral(" ORDER BY 客户编号, 客户名称") : QStringLiteral(" ORDER BY 编号, 名称");
    // Each searched column gets its own placeholder by position, :p0 upward; for customers 客户编号 is
    // :p0 and 拼音 is :p2, and all of them are bound to the same pattern below.
    const QStringList searched = customers ? QStringList{QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("拼音")}
                                           : QStringList{QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("地址"),
                                                         QStringLiteral("电话"), QStringLiteral("拼音")};
    QStringList tests;
    for (int i = 0; i < searched.size(); ++i)
        tests << QStringLiteral("%1 LIKE :p%2").arg(searched.at(i)).arg(i);
    tests << QStringLiteral("拼音首字母 LIKE :pyr");
    // With empty text there is no WHERE clause and nothing is bound, so every row is listed.
    const QString where = text.isEmpty() ? QString() : QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" OR "));
    QSqlQuery query = Sql::prepare(m_db, select + where + order);
    query.setForwardOnly(false); // the view scrolls back and forth over the rows
    if (!text.isEmpty()) {
        const QString pattern = u'%' + text + u'%';
        for (int i = 0; i < searched.size(); ++i)
            query.bindValue(QStringLiteral(":p%1").arg(i), pattern);
        // A null bound to :pyr makes that LIKE match no row, so text that
        // ReadingInitials::canContain rejects is tested only against the other columns.
        query.bindValue(QStringLiteral(":pyr"), ReadingInitials::canContain(text) ? QVariant(pattern) : QVariant());
    }
    Sql::execPrepared(query);
    setQuery(std::move(query));
    // The titles follow the select list, so column 0 is the key that keyAt reads.
    const QStringList titles = customers ? QStringList{QStringLiteral("psid"), QStringLiteral("客户编号"), QStringLiteral("客户名称"),
                                                       QStringLiteral("送货地址"), QStringLiteral("联系电话")}
                                         : QStringList{QStringLiteral("id"), QStringLiteral("编号"), QStringLiteral("名称"),
                                                       QStringLiteral("地址"), QStringLiteral("电话")};
    for (int i = 0; i < titles.size(); ++i)
        setHeaderData(i, Qt::Horizontal, titles.at(i));
}

QVariant PartyChoiceModel::keyAt(int row) const
{
    return data(index(row, 0));
}

QString PartyChoiceModel::codeAt(int row) const
{
    return data(index(row, 1)).toString();
}

QString PartyChoiceModel::nameAt(int row) const
{
    return data(index(row, 2)).toString();
}
