#include "core/masterdata/ProductSearch.h"

#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

namespace ProductSearch {

namespace {

const QString columns = QStringLiteral("商品编号, 条码, 名称, 拼音码, 五笔码");

QString prefixed(const QString &prefix)
{
    QStringList list;
    for (const QString &c : columns.split(QStringLiteral(", ")))
        list << prefix + c;
    return list.join(QStringLiteral(", "));
}

bool exists(const QSqlDatabase &db)
{
    return !Sql::scalar(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sp_search'")).isNull();
}

} // namespace

bool ensureIndex(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return false;
    if (exists(db))
        return true;
    TransactionGuard guard(db);
    // Trigram tokens make a phrase query a case-folded substring test; the rows stay in sp.
    Sql::exec(db, QStringLiteral("CREATE VIRTUAL TABLE sp_search USING fts5(%1, content='sp', content_rowid='编号', "
                                 "tokenize='trigram')").arg(columns));
    Sql::exec(db, QStringLiteral("CREATE TRIGGER sp_search_insert AFTER INSERT ON sp BEGIN "
                                 "INSERT INTO sp_search(rowid, %1) VALUES (new.编号, %2); END")
                      .arg(columns, prefixed(QStringLiteral("new."))));
    Sql::exec(db, QStringLiteral("CREATE TRIGGER sp_search_delete AFTER DELETE ON sp BEGIN "
                                 "INSERT INTO sp_search(sp_search, rowid, %1) VALUES ('delete', old.编号, %2); END")
                      .arg(columns, prefixed(QStringLiteral("old."))));
    // Only edits of the searched columns touch the index; stock changes of a posting do not.
    Sql::exec(db, QStringLiteral("CREATE TRIGGER sp_search_update AFTER UPDATE OF 编号, %1 ON sp BEGIN "
                                 "INSERT INTO sp_search(sp_search, rowid, %1) VALUES ('delete', old.编号, %2); "
                                 "INSERT INTO sp_search(rowid, %1) VALUES (new.编号, %3); END")
                      .arg(columns, prefixed(QStringLiteral("old.")), prefixed(QStringLiteral("new."))));
    Sql::exec(db, QStringLiteral("INSERT INTO sp_search(sp_search) VALUES ('rebuild')"));
    guard.commit();
    return true;
}

QString matchPhrase(const QString &text)
{
    if (text.size() < 3 || text.contains(u'%') || text.contains(u'_'))
        return {};
    QString phrase = text;
    phrase.replace(u'"', QStringLiteral("\"\""));
    return u'"' + phrase + u'"';
}

} // namespace ProductSearch
