/*
 * Builds the customer statement. It picks one of two formats, fills the statement lines and the
 * totals from two register queries, and fills the header texts from the settings row. When a
 * customer is given, it also fills texts from that customer's contact.
 */
#include "report/StatementReport.h"

#include "core/common/SettingsRow.h"
#include "core/delivery/RegisterQuery.h"

#include <QSqlQuery>

namespace StatementReport {

std::optional<ReportDocument> build(const QSqlDatabase &db, bool second, const StatementFilter &filter)
{
    std::optional<ReportDocument> document = ReportDocument::fromBbmc(db, second ? secondFormat : firstFormat);
    if (!document)
        return std::nullopt;
    QSqlQuery lineQuery = RegisterQuery::run(db, Statement::lines(filter, db));
    const DataSet lines = DataSet::fromQuery(lineQuery);
    QSqlQuery totalsQuery = RegisterQuery::run(db, Statement::totalsStatement(filter, db));
    document->setDataSet(QStringLiteral("dzdbdst"), lines);
    document->setDataSet(QStringLiteral("skdbt"), DataSet::fromQuery(totalsQuery));

    const SettingsRow settings = SettingsRow::load(db);
    document->setText(QStringLiteral("gsmc"), settings.text(QStringLiteral("中文名称")));
    document->setText(QStringLiteral("dzdh"), QStringLiteral("地址:") + settings.text(QStringLiteral("公司地址"))
                                                  + QStringLiteral("  电话:") + settings.text(QStringLiteral("公司电话"))
                                                  + QStringLiteral("  传真:") + settings.text(QStringLiteral("公司传真")));
    // yf gets a date range only when both ends are given; with just one end it is left empty.
    const bool dates = !filter.from.isEmpty() && !filter.to.isEmpty();
    document->setText(QStringLiteral("yf"), dates ? QStringLiteral("From: ") + filter.from + QStringLiteral(" To: ") + filter.to
                                                  : QString());
    // These four objects are cleared first, so a statement without a customer or contact shows
    // them empty rather than as designed.
    for (const char *name : {"kfmc", "dh", "cz", "lxr"})
        document->setText(QLatin1String(name), QString());
    if (!filter.customer.isEmpty()) {
        // The name that is printed and used to find the contact comes from the first line, not
        // from the filter text.
        const QString customer = lines.value(0, QStringLiteral("客户名称")).toString();
        document->setText(QStringLiteral("kfmc"), customer);
        if (const auto contact = Statement::contact(db, customer)) {
            // An empty contact field leaves its object cleared, as set above.
            const auto fillIfGiven = [&](const char *name, const QString &text) {
                if (!text.isEmpty())
                    document->setText(QLatin1String(name), text);
            };
            fillIfGiven("dh", contact->phone);
            fillIfGiven("cz", contact->fax);
            if (!second)
                fillIfGiven("lxr", contact->person);
        }
    }
    return document;
}

} // namespace StatementReport
