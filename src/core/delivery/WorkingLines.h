#pragma once

#include "core/db/DeskSchema.h"
#include "core/delivery/LineArithmetic.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The working lines (cust_sp) of the note being written, one set per customer name and desk: each
// running copy of the program (its desk key, see Desk) keeps its own, so clerks sharing a database
// never see, post or clear each other's half-written notes.
namespace WorkingLines {

// Whose lines: by name, as every table links customers; with the customer's key, a line that
// carries another customer's key is never taken, whatever its name. The desk is whose half-written
// note they are; an empty key is that of lines kept from before desks.
struct Owner
{
    Owner(const QString &customerName, const QVariant &customerPsid, const QString &deskKey)
        : name(customerName), psid(customerPsid), desk(DeskSchema::storedKey(deskKey)) {}
    QString name;
    QVariant psid;
    QString desk;
};

// The WHERE condition on cust_sp for the owner's lines (parameters :kmc, :kdesk and :kpsid), and its binding.
QString ownerCondition(const Owner &owner);
void bindOwner(QSqlQuery &query, const Owner &owner);

// Every line of the customer in id order; with onlyWithQuantity just those with 数量 > 0.
QList<QVariantMap> load(const QSqlDatabase &db, const Owner &owner, bool onlyWithQuantity = false);
int count(const QSqlDatabase &db, const Owner &owner, bool onlyWithQuantity = false);

// The grid's footer sum of 金额 over the customer's lines.
double total(const QSqlDatabase &db, const Owner &owner);

LineValues valuesOf(const QSqlRecord &record);

// A new empty line belonging to the owner ("增加"); returns its id.
QVariant appendBlank(const QSqlDatabase &db, const Owner &owner);

// Writes one column of a line and what its change recomputes (amount, price, tax).
void setValue(const QSqlDatabase &db, const QVariant &lineId, const QString &column, const QVariant &value);

// 其它1 edited: the line takes the product's price of that level and its cost.
void changePriceLevel(const QSqlDatabase &db, const QVariant &lineId, const QString &levelName);

void remove(const QSqlDatabase &db, const QVariant &lineId);
void removeAll(const QSqlDatabase &db, const Owner &owner);

// Lines kept from before desks (an empty desk) become this desk's: the first desk to open the
// database after the upgrade takes them over, so a firm with one PC loses nothing.
void takeOverUnowned(const QSqlDatabase &db, const QString &desk);

} // namespace WorkingLines
