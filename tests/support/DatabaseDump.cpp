#include "support/DatabaseDump.h"

#include "core/db/Dialect.h"
#include "core/db/Sql.h"

#include <QSqlRecord>

namespace DatabaseDump {

QStringList rows(const QSqlDatabase &db, const QStringList &leftOut)
{
    QStringList rows;
    QStringList tables;
    // A full-text table's rows are in its shadow tables, listed here too; a contentless one cannot be read.
    QStringList listed;
    if (Dialect::isPostgres(db)) {
        // The connection's own temporary tables are no part of the database.
        for (const QString &table : db.tables()) {
            if (!table.startsWith(QLatin1String("pg_temp")))
                listed << table;
        }
        listed.sort();
    } else {
        QSqlQuery t = Sql::exec(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                   "AND sql NOT LIKE 'CREATE VIRTUAL TABLE%' ORDER BY name"));
        while (t.next())
            listed << t.value(0).toString();
    }
    for (const QString &table : std::as_const(listed)) {
        // A server gives names of capitals in lower case.
        if (!leftOut.contains(table, Qt::CaseInsensitive))
            tables << table;
    }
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

} // namespace DatabaseDump
