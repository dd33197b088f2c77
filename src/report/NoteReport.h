#pragma once

#include "core/delivery/Posting.h"
#include "report/ReportDocument.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// The one way a delivery note reaches its report, whether it is printed from the entry page,
// reprinted from the register or printed in a batch: the same format checks, the same named
// objects, prices hidden and the company name chosen as the note's customer wants.
// A screen only shows the refusal or the filled report.
namespace NoteReport {

// Where a filled report goes: the printer, a PDF, the preview.
using Output = std::function<void(const ReportDocument &)>;

struct Loaded
{
    std::optional<ReportDocument> document;
    QString refusal; // why nothing can be printed; set exactly when there is no document
};

inline const QString missingFormat = QStringLiteral("找不到报表格式“%1”，请另选一个格式。");
inline const QString emptyFormat = QStringLiteral("报表格式“%1”还没有内容，请在报表设计中编辑或另选一个格式。");
inline const QString missingObjects = QStringLiteral("报表格式缺少对象：%1，无法打印。请在报表设计中补上。");

// The chosen format, ready to be filled; refused for "客户对账单", an empty name, a name without
// a format, a format without a template and a template lacking an object every note needs.
// A template that cannot be read throws CoreError.
Loaded load(const QSqlDatabase &db, const QString &formatName);

// Puts a note into a loaded format: the header data set xhbdbst (data.customer: the customer row
// on the entry page, the stored shd row otherwise), the lines sdbst, and the named objects.
void fill(ReportDocument &document, const Posting::PrintData &data);

// A stored note as its reprint shows it: values from the note, prices hidden and the company
// name chosen by the note's customer (是否打印单价, 公司名称).
Posting::PrintData storedNote(const QSqlDatabase &db, qint64 psid, const QString &formatName,
                              const QString &loginName);

// A stored note filled into the format, nothing posted (the register's preview).
Loaded stored(const QSqlDatabase &db, qint64 psid, const QString &formatName, const QString &loginName);

// The register's "打印": the format is checked before anything happens; then an unprinted note is
// posted and, when output is given (direct printing, the caller's printer step), printed in the same
// transaction, so a print that fails posts nothing. A refusal posts nothing.
Loaded reprint(const QSqlDatabase &db, qint64 psid, const QString &formatName, const QString &loginName,
               const Output &output = {});

// The format named by the settings' 默认格式.
QString defaultFormat(const QSqlDatabase &db);

struct BatchPrinter
{
    QString refusal;                            // the default format cannot be printed on
    std::function<void(qint64 psid)> printNote; // empty exactly when refused
};

// Batch printing on the default format, checked once before any note is touched; each note is
// filled as a reprint fills it and handed to output (the printer step is the caller's).
BatchPrinter batchPrinter(const QSqlDatabase &db, const QString &loginName, const Output &output);

} // namespace NoteReport
