/*
 * Lists the two code indexes of the customer and supplier tables, built once as a static list.
 */
#include "core/db/PartyListSchema.h"

const QStringList &PartyListSchema::statements()
{
    static const QStringList list = {
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_cust_code ON cust (客户编号)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_gys_code ON gys (编号)"),
    };
    return list;
}
