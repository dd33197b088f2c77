#include "support/DatabaseDump.h"

#include "core/db/Sql.h"

#include <QSqlRecord>

QStringList databaseDump(const QSqlDatabase &db)
{
    QStringList rows;
    QStringList tables;
    QSqlQuery t = Sql::exec(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (t.next())
        tables << t.value(0).toString();
    for (const QString &table : tables) {
        // Sorted rows: some index tables have no rowid to order by.
        QStringList tableRows;
        QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << (q.isNull(i) ? QStringLiteral("∅") : q.value(i).toString());
            tableRows << table + u':' + fields.join(u'|');
        }
        tableRows.sort();
        rows << tableRows;
    }
    return rows;
}
