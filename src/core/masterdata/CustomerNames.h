#pragma once

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// Other tables reach a customer by its name (working lines, notes, prices, the balance), so two
// customers of one name would share one account. Every place that makes or changes a name asks here.
namespace CustomerNames {

struct Holder
{
    int psid = 0;
    QString name;
    QString code;
    QString address;
};

// The first other customer whose name, trimmed, is the trimmed name; exceptPsid is the customer
// being renamed (it may keep its own name).
std::optional<Holder> holder(const QSqlDatabase &db, const QString &name, std::optional<int> exceptPsid = std::nullopt);

// A name as it is stored: trimmed, at most 255 characters.
QString cleaned(const QString &name);

// Every customer's name, trimmed, in one read: an import tests thousands of names against it
// (the same rule as holder(), which cannot use the name index because of its TRIM).
QSet<QString> takenNames(const QSqlDatabase &db);

// "已有客户…": the refusal of a new or changed name, naming the customer that has it.
QString takenMessage(const Holder &holder);

// The customer's name as stored; empty when there is no such customer.
QString nameOf(const QSqlDatabase &db, const QVariant &psid);

// Throws CoreError with takenMessage when another customer has the name.
void requireFree(const QSqlDatabase &db, const QString &name, std::optional<int> exceptPsid = std::nullopt);

// Every customer name once, sorted, for a name box to choose from.
QStringList sortedNames(const QSqlDatabase &db);

// Refusal for an existing customer whose name another customer shares (data from before names
// were checked): nothing may be posted until one of them is renamed. Empty when the name is its own.
QString sharedNameRefusal(const QSqlDatabase &db, int psid);

} // namespace CustomerNames
