#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// A substring index (SQLite FTS5, trigram tokens) over some text columns of a table, kept current by
// triggers, so a "contains" search reads the matching rows instead of every row.
class TrigramIndex
{
public:
    // name: the index table; key: the table's INTEGER PRIMARY KEY; columns: the searched columns.
    TrigramIndex(QString name, QString table, QString key, QStringList columns);

    // Creates the index and its triggers when missing or made for other columns, and fills it in
    // parts, telling progress the rows indexed of all. Only on SQLite; returns whether the index is
    // there to use. A schema step: searches only ask isCurrent.
    bool ensure(const QSqlDatabase &db, const std::function<void(qint64 done, qint64 total)> &progress = {}) const;

    // Whether the index is there, made for exactly these columns; reads only.
    bool isCurrent(const QSqlDatabase &db) const;

    // "SELECT rowid ... MATCH param": the keys of rows whose searched columns may hold the phrase.
    QString keysMatching(const QString &param) const;

    // Whether fewer than limit rows match the phrase; reads at most limit keys of the index.
    bool fewerMatchesThan(const QSqlDatabase &db, const QString &phrase, int limit) const;

    // The MATCH text selecting rows whose searched columns contain text, or an empty string when the
    // index cannot narrow it down (shorter than three characters, or holding LIKE wildcards).
    static QString matchPhrase(const QString &text);

private:
    QString columnList(const QString &prefix) const;
    QString createStatement() const;
    QVariant definitionIn(const QSqlDatabase &db) const; // the CREATE statement stored under the name, if any
    void fill(const QSqlDatabase &db, const std::function<void(qint64 done, qint64 total)> &progress) const;

    QString m_name;
    QString m_table;
    QString m_key;
    QStringList m_columns;
};
