#pragma once

#include "core/delivery/BoundSql.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// The quick-input box of the entry page: a code, barcode, name, pinyin initials or
// five-stroke code, and a quantity, become a working line of the customer.
namespace QuickInput {

inline const QString priceLevelMissing = QStringLiteral("客户价格不能为空");

struct Match
{
    QString code;  // 商品编号
    QString name;
    QString spec;
    QString unit;
    QVariant price; // at the customer's level
    QVariant cost;  // 进价, or 特价进价 at the level "特价"
};

// Products whose code, barcode, name, pinyin codes or five-stroke code contain text, priced at the
// level; at most limit of them. No level of that name finds nothing.
QList<Match> find(const QSqlDatabase &db, const QString &text, const QString &levelName, int limit = 2);

// The statement find() runs (nullopt for an unknown level): the index narrows long texts first.
std::optional<BoundSql> findStatement(const QSqlDatabase &db, const QString &text, const QString &levelName,
                                      int limit = 2);

// The same search with the price and cost columns named (a screen priced at a fixed level).
BoundSql findStatement(const QSqlDatabase &db, const QString &text, const QString &priceColumn,
                       const QString &costColumn, int limit);
QList<Match> find(const QSqlDatabase &db, const BoundSql &statement);

// The product whose code, or else whose barcode, is exactly text (first by 编号), so a scan or a
// full code never takes a product that merely contains it.
std::optional<Match> exactMatch(const QSqlDatabase &db, const QString &text, const QString &priceColumn,
                                const QString &costColumn);

struct Request
{
    QString customerName;
    QVariant customerPsid;
    QString levelName;    // khjg
    QString text;         // sp
    QString quantityText; // tempedit; empty means 1
    QString desk;         // whose working lines: this running copy's (Desk)
};

// The quantity box (tempedit): empty means 1; CoreError for a text that is not a number.
double quantityOf(const QString &text);

enum class Outcome { Added, Increased, NotFound, Ambiguous };

struct Result
{
    Outcome outcome = Outcome::NotFound;
    QVariant lineId;
};

// Exactly one match adds a line, or adds to the customer's line of that product; none or several
// add nothing. Throws CoreError for an empty level ("客户价格不能为空") or a quantity that is not a number.
Result add(const QSqlDatabase &db, const Request &request);

} // namespace QuickInput
