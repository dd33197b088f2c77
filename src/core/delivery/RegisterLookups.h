#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The look-up lists of the register's query panel: what the stored notes hold in each filtered
// column, each value once, in value order, without nulls.
namespace RegisterLookups {

struct Lists
{
    QStringList customers; // 客户名称 (khedit)
    QStringList statuses;  // 状态 (szt)
    QStringList vehicles;  // 送货车牌 (scp)
    QStringList makers;    // 开单人员 (skd)
    QStringList salesmen;  // 业务员 (syw)
    QStringList payments;  // 收款方式 (skloc)
    QStringList signers;   // 签回人员 (sqh)
};

Lists read(const QSqlDatabase &db);

// The statement listing the values of one of the columns above (a fixed name, never user text).
QString valuesStatement(const QString &column);

} // namespace RegisterLookups
