#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

// The drop-down lists kept in ZLMC under a category name of zllb.
namespace LookupLists {

// The one query every screen fills a list with: each name of the category once, in name order;
// entries without a name (null) are left out.
QStringList entries(const QSqlDatabase &db, const QString &category);

struct Category
{
    QVariant zid;
    QString name; // 资料类别
};
// The categories in the order they were made; the list itself is fixed.
QList<Category> categories(const QSqlDatabase &db);

struct Entry
{
    QVariant id;  // ZLMC.id; null for an entry not yet written
    QVariant zid; // the category it belongs to
    QString name;
    bool removed = false;
};
// Every entry of every category, in the order they were made.
QList<Entry> allEntries(const QSqlDatabase &db);

// Writes the edited entries in one transaction: new ones are inserted, changed names updated,
// removed ones deleted; returns every entry as then stored (allEntries), read in that transaction.
// A blank name or an entry of no category is refused (CoreError) before anything is written; a
// failing statement leaves every entry as it was.
QList<Entry> saveEntries(const QSqlDatabase &db, const QList<Entry> &edited);

} // namespace LookupLists
