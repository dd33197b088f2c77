#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The entry page's header is the customer row itself: what the clerk types there is kept for the next note.
namespace EntryHeader {

QVariantMap read(const QSqlDatabase &db, const QVariant &customerPsid);

// Writes one header column of the customer; only the columns the page shows are accepted.
void write(const QSqlDatabase &db, const QVariant &customerPsid, const QString &column, const QVariant &value);

} // namespace EntryHeader
