/*
 * Loads a document's report format by name, compared without case. It feeds the document's header
 * as a one-row data set and its lines as a second data set, and adds the firm's texts. It then
 * looks up the party's phone and fax in the party table, using the name stored in the header.
 */
#include "report/DocumentReport.h"

#include "core/common/SettingsRow.h"
#include "core/db/Sql.h"
#include "core/orders/Documents.h"
#include "report/CompanyTexts.h"

namespace DocumentReport {

std::optional<ReportDocument> load(const QSqlDatabase &db, const DocumentTables &tables, const QString &number)
{
    std::optional<ReportDocument> document = ReportDocument::fromBbmc(db, tables.formatName, Qt::CaseInsensitive);
    if (!document)
        return std::nullopt;
    const Documents documents(db, tables);
    const QVariantMap header = documents.header(number);
    document->setDataSet(tables.headerDataSet, QList<QVariantMap>{header});
    document->setDataSet(tables.lineDataSet, documents.lines(number));
    CompanyTexts::fill(*document, SettingsRow::load(db));
    // Table and column names come from the fixed document description; the name is bound.
    QSqlQuery party = Sql::exec(db,
                                QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = :gmc LIMIT 1")
                                    .arg(tables.partyPhone, tables.partyFax, tables.partyTable, tables.partyTableName),
                                {{":gmc", header.value(tables.partyName)}});
    // With no matching row, or with an empty value, the template's own gystel or gysfax text is
    // left as it was. With duplicate names, LIMIT 1 takes whichever row comes first.
    if (party.next()) {
        if (!party.value(0).toString().isEmpty())
            document->setText(QStringLiteral("gystel"), party.value(0).toString());
        if (!party.value(1).toString().isEmpty())
            document->setText(QStringLiteral("gysfax"), party.value(1).toString());
    }
    return document;
}

} // namespace DocumentReport
