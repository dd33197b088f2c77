/*
 * Fills a report format with one stored delivery note for printing from the register or the batch
 * screen. fill loads the format by name and reads the note's shd row by psid. It then reads the
 * shdsp lines by the note's 送货单号, ordered by spid, and binds both as data sets. It builds
 * ReportVariables from the settings row and the header's amounts, then writes the texts, the
 * number format, the logo and the hidden objects onto the named items. It gives no document when
 * the format is not found or the note does not exist.
 */
#include "ui/delivery/NotePrinter.h"

#include "core/common/SettingsRow.h"
#include "core/db/Sql.h"
#include "core/delivery/ReportVariables.h"
#include "report/ReportDocument.h"

#include <QSqlRecord>

namespace NotePrinter {

namespace {

// Turns each result row into a field-name-to-value map; a query with no rows gives an empty list.
QList<QVariantMap> rows(QSqlQuery &query)
{
    QList<QVariantMap> result;
    while (query.next()) {
        QVariantMap row;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), query.value(i));
        result.append(row);
    }
    return result;
}

std::optional<double> optionalNumber(const QVariant &value)
{
    // A null column gives no value rather than 0.
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

} // namespace

QString defaultFormat(const QSqlDatabase &db)
{
    return SettingsRow::load(db).text(QStringLiteral("默认格式"));
}

std::optional<ReportDocument> fill(const QSqlDatabase &db, qint64 psid, const QString &formatName,
                                   const QString &loginName, const QString &companyChoice)
{
    std::optional<ReportDocument> document = ReportDocument::fromBbmc(db, formatName);
    if (!document)
        return std::nullopt;

    QSqlQuery headerQuery = Sql::exec(db, QStringLiteral("SELECT * FROM shd WHERE psid = :id"), {{":id", psid}});
    const QList<QVariantMap> header = rows(headerQuery);
    if (header.isEmpty())
        return std::nullopt;
    const QVariantMap note = header.first();
    QSqlQuery lineQuery = Sql::exec(db, QStringLiteral("SELECT * FROM shdsp WHERE 送货单号 = :no ORDER BY spid"),
                                    {{":no", note.value(QStringLiteral("送货单号"))}});
    document->setDataSet(QStringLiteral("xhbdbst"), header);
    document->setDataSet(QStringLiteral("sdbst"), rows(lineQuery));

    ReportVariables::Inputs inputs;
    inputs.origin = ReportVariables::Origin::Register;
    inputs.formatName = formatName;
    inputs.number = note.value(QStringLiteral("送货单号")).toString();
    inputs.dateText = note.value(QStringLiteral("日期")).toString();
    inputs.words = note.value(QStringLiteral("大写金额")).toString();
    // The same 总金额 column feeds two inputs: total turns it into a number, while delivered keeps
    // null as no value.
    inputs.total = Sql::toDouble(note.value(QStringLiteral("总金额")));
    inputs.broughtForward = optionalNumber(note.value(QStringLiteral("上欠金额")));
    inputs.delivered = optionalNumber(note.value(QStringLiteral("总金额")));
    inputs.received = optionalNumber(note.value(QStringLiteral("本次收款")));
    inputs.accumulated = optionalNumber(note.value(QStringLiteral("累计欠款")));
    inputs.companyChoice = companyChoice;
    inputs.loginName = loginName;
    const ReportVariables variables = ReportVariables::build(SettingsRow::load(db), inputs);

    for (auto it = variables.texts.cbegin(); it != variables.texts.cend(); ++it)
        document->setText(it.key(), it.value());
    // The balance texts are written only when the format has an sqje item.
    if (document->hasItem(QStringLiteral("sqje"))) {
        for (auto it = variables.balanceTexts.cbegin(); it != variables.balanceTexts.cend(); ++it)
            document->setText(it.key(), it.value());
    }
    if (!variables.numberFormat.isEmpty())
        document->setNumberFormat(QStringLiteral("memo22"), variables.numberFormat);
    document->setVisible(QStringLiteral("gsbz"), variables.logoVisible);
    // gsbz visibility is always set; the picture is set only when the logo is visible and not
    // empty.
    if (variables.logoVisible && !variables.logo.isEmpty())
        document->setPicture(QStringLiteral("gsbz"), variables.logo);
    // Hidden names are applied last, so they override the visibility set above, including gsbz.
    for (const QString &name : variables.hidden)
        document->setVisible(name, false);
    return document;
}

} // namespace NotePrinter
