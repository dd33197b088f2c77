#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// A statement with its values, kept apart so user text never becomes SQL.
// A list statement keeps its order apart, so sums and marks can reuse its rows cheaply.
struct BoundSql
{
    QString sql;
    QString orderBy;
    int limit = 0;
    QList<QPair<QString, QVariant>> values;

    void bind(const QString &name, const QVariant &value) { values.append({name, value}); }
    QString fullText() const;
};
