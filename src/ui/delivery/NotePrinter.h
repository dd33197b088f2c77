#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

class ReportDocument;

// Fills a delivery-note format with a stored note, as the register and the batch screen print it.
namespace NotePrinter {

// The format filled with the note (header data set xhbdbst, lines sdbst, the named objects);
// nothing when the format has no template.
std::optional<ReportDocument> fill(const QSqlDatabase &db, qint64 psid, const QString &formatName,
                                   const QString &loginName, const QString &companyChoice = QString());

// The format named by the settings' 默认格式.
QString defaultFormat(const QSqlDatabase &db);

} // namespace NotePrinter
