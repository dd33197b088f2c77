#pragma once

#include "core/delivery/ReportVariables.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// Printing or saving the entry page turns the customer's working lines into a stored note.
// Every step of a posting runs in one transaction: it happens whole or not at all.
namespace Posting {

inline const QString emptyNumber = QStringLiteral("送货单号不能为空！");
inline const QString numberTaken = QStringLiteral("送货单号重复,进行自动修正!");
inline const QString noLines = QStringLiteral("送货产品不能为空!");
// %1: the customer's balance as it is now.
inline const QString balanceMoved = QStringLiteral("其他开票员刚为该客户开了送货单，上欠金额已变为 %1。请核对上欠金额后再打印。");
inline const QString noNumberToSave = QStringLiteral("送货单号没有生成，送货单不能保存，请跟软件客服联系！");
inline const QString saved = QStringLiteral("送货单已经保存!");
inline const QString statementFormat = QStringLiteral("客户对账单");
inline const QString statementRefused = QStringLiteral("客户对账单在统计报表打印！");
inline const QString noFormat = QStringLiteral("请先选择打印报表格式");

struct Request
{
    QVariant customerPsid;                 // the customer shown on the page
    QString desk;                          // whose working lines: this running copy's (Desk)
    QString shownNumber;                   // shdno
    QDate date;                            // kp
    std::optional<double> broughtForward;  // sqje; nullopt for an empty box
    // The customer's stored balance as the page showed it, when the page tells: another clerk's note
    // for the same customer may have moved it since. An untouched box then takes the balance as it
    // is now; a box typed otherwise is refused, so that neither clerk's amount is lost.
    bool balanceKnown = false;
    std::optional<double> balanceShown;
    std::optional<double> received;        // bcsk
    QString formatName;                    // REdit, the format chosen for printing
    QString loginName;
    QDateTime now = QDateTime::currentDateTime();
};

// What the report needs: the header data set (the customer row), the lines data set and the
// values of the template's named objects.
struct PrintData
{
    QString number;
    QVariantMap customer;
    QList<QVariantMap> lines;
    ReportVariables variables;
};

enum class Outcome {
    Done,        // posted (print), stored (save) or ready (request check, preview)
    Refused,     // message says why; nothing changed
    NumberTaken  // the number is already stored: the counter moved on, show the next number
};

struct Result
{
    Outcome outcome = Outcome::Refused;
    QString message;
    QString number;            // the number the note was stored under
    bool clearNumber = false;  // hand-typed numbers: the box is emptied after a print
    PrintData print;
};

// "打印送货单": the number and the lines are checked before the format window opens.
Result checkPrintRequest(const QSqlDatabase &db, const QVariant &customerPsid, const QString &desk,
                         const QString &shownNumber);

// The refusal for a chosen format name ("客户对账单", empty), or an empty string.
QString formatRefusal(const QString &formatName);

// "打印 &P" from the entry page: moves stock and order quantities, stores the note as printed,
// remembers prices, advances the counter, carries the balance and clears the working lines.
Result print(const QSqlDatabase &db, const Request &request);

// "保存": the same without stock or order movements; the note is stored as not printed.
Result save(const QSqlDatabase &db, const Request &request);

// "预览 &V": what a print would show, lines with 有数量 filtered; nothing is written.
PrintData preview(const QSqlDatabase &db, const Request &request);

} // namespace Posting
