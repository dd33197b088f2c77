/*
 * Holds the SQL that gives each desk its own working lines and ticked notes, and the ordered step
 * adding both to an older file.
 */
#include "core/db/DeskSchema.h"

namespace DeskSchema {

QString storedKey(const QString &desk)
{
    return desk.isNull() ? QString(QLatin1String("")) : desk;
}

QString linesColumn()
{
    return QStringLiteral("desk TEXT NOT NULL DEFAULT ''");
}

QString marksTable()
{
    return QStringLiteral("CREATE TABLE shd_mark (desk TEXT NOT NULL, psid BIGINT NOT NULL, PRIMARY KEY (desk, psid)) "
                          "WITHOUT ROWID");
}

QStringList upgrade()
{
    // The table must exist before the copy, and the copy must run before 选择 is cleared, or the old
    // ticks would be lost.
    return {
        QStringLiteral("ALTER TABLE cust_sp ADD COLUMN ") + linesColumn(),
        marksTable(),
        QStringLiteral("INSERT INTO shd_mark (desk, psid) SELECT '', psid FROM shd WHERE 选择 <> 0"),
        // The ticks now live in shd_mark only.
        QStringLiteral("UPDATE shd SET 选择 = 0 WHERE 选择 <> 0"),
    };
}

} // namespace DeskSchema
