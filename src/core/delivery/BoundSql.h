#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

// A statement with its values, kept apart so user text never becomes SQL.
// A list statement keeps its order apart, so sums and marks can reuse its rows cheaply.
struct BoundSql
{
    QString sql;
    QString orderBy;
    int limit = 0;
    QList<QPair<QString, QVariant>> values;
    // A cheaper statement giving the same count and sums as the list's rows (from totals kept per
    // customer); null when the rows themselves must be summed.
    std::shared_ptr<const BoundSql> sums;
    // The list's rows again, found the way that suits reading all of them (the substring index,
    // where the list's first page comes sooner by walking the numbers); null when the list's own
    // statement is that way already. Summed away from the list, like the list's own rows.
    std::shared_ptr<const BoundSql> rowsToSum;
    // For a list of notes: the same condition selecting only psid (same values, same orderBy), so a
    // page is chosen among keys the index holds and only its own rows are read.
    QString keySql;

    void bind(const QString &name, const QVariant &value) { values.append({name, value}); }
    QString fullText() const;
};
