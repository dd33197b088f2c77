#include "core/delivery/EntryHeader.h"

#include "core/common/CoreError.h"
#include "core/common/ReadingInitials.h"
#include "core/db/Sql.h"


namespace EntryHeader {

QVariantMap read(const QSqlDatabase &db, const QVariant &customerPsid)
{
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT * FROM cust WHERE psid = :p"), {{":p", customerPsid}});
    return q.next() ? Sql::rowMap(q) : QVariantMap();
}

void write(const QSqlDatabase &db, const QVariant &customerPsid, const QString &column, const QVariant &value)
{
    static const QStringList columns = {
        QStringLiteral("客户名称"), QStringLiteral("客户编号"), QStringLiteral("送货地址"), QStringLiteral("联系电话"),
        QStringLiteral("手机"), QStringLiteral("联系人"), QStringLiteral("传真"), QStringLiteral("格式名称"),
        QStringLiteral("客户价格"), QStringLiteral("公司名称"), QStringLiteral("发货方式"), QStringLiteral("送货车牌"),
        QStringLiteral("收款方式"), QStringLiteral("开票方式"), QStringLiteral("业务员"), QStringLiteral("订单号码"),
        QStringLiteral("备注"), QStringLiteral("是否打印单价"), QStringLiteral("上欠金额")};
    if (!columns.contains(column))
        throw CoreError(QStringLiteral("客户资料没有可修改的列“%1”。").arg(column));
    // The column comes from the fixed list above, never from typed text.
    Sql::exec(db, QStringLiteral("UPDATE cust SET %1 = :v WHERE psid = :p").arg(column), {{":v", value}, {":p", customerPsid}});
    // A name typed here is found by its reading initials at once (拼音 waits for the customer list, as always).
    if (column == QStringLiteral("客户名称"))
        Sql::exec(db, QStringLiteral("UPDATE cust SET 拼音首字母 = :pyr WHERE psid = :p"),
                  {{":pyr", value.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(ReadingInitials::of(value.toString()))},
                   {":p", customerPsid}});
}

} // namespace EntryHeader
