/*
 * Turns a delivery note into a filled report. load checks a format and yields either a template or
 * a refusal message, fill writes a note's data sets and named objects into that template, and
 * storedNote rebuilds the note's data from its shd, shdsp and cust rows. stored, reprint and
 * batchPrinter chain these with load first, so a refused format reads no note. Of the three,
 * reprint alone posts, and it does so inside one transaction with the output step.
 */
#include "report/NoteReport.h"

#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/Register.h"
#include "core/delivery/ReportVariables.h"
#include "report/ReportFormats.h"


namespace NoteReport {

namespace {

// A null column becomes nullopt rather than 0, so a note with no stored balance stays distinct
// from one whose balance is zero.
std::optional<double> optionalNumber(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

// Each refusal carries a message and no document, which keeps the Loaded rule that refusal is set
// exactly when document is empty.
Loaded refused(const QString &message)
{
    Loaded loaded;
    loaded.refusal = message;
    return loaded;
}

} // namespace

Loaded load(const QSqlDatabase &db, const QString &formatName)
{
    // Checks run in a fixed order: the Posting rule on the name, then the bbmc row, then its
    // template, then the template's objects. The first one that fails supplies the message.
    const QString refusal = Posting::formatRefusal(formatName);
    if (!refusal.isEmpty())
        return refused(refusal);
    if (!ReportFormats::find(db, formatName))
        return refused(missingFormat.arg(formatName));
    Loaded loaded;
    loaded.document = ReportDocument::fromBbmc(db, formatName);
    if (!loaded.document)
        return refused(emptyFormat.arg(formatName));

    // A template without these would print a note that lacks its number, date or amount.
    QStringList missing;
    for (const QString &name : ReportVariables::requiredFor(formatName)) {
        if (!loaded.document->hasItem(name))
            missing << name;
    }
    if (!missing.isEmpty())
        return refused(missingObjects.arg(missing.join(QStringLiteral("、"))));
    return loaded;
}

void fill(ReportDocument &document, const Posting::PrintData &data)
{
    const ReportVariables &vars = data.variables;
    document.setDataSet(QStringLiteral("xhbdbst"), QList<QVariantMap>{data.customer});
    document.setDataSet(QStringLiteral("sdbst"), data.lines);
    for (auto it = vars.texts.cbegin(); it != vars.texts.cend(); ++it)
        document.setText(it.key(), it.value());
    // Balance texts go in only when the template has the sqje object, so a format without it keeps
    // those objects as designed.
    if (document.hasItem(QStringLiteral("sqje"))) {
        for (auto it = vars.balanceTexts.cbegin(); it != vars.balanceTexts.cend(); ++it)
            document.setText(it.key(), it.value());
    }
    // An empty logo leaves the designed picture in place, but the logo's visibility is set either
    // way from logoVisible.
    if (!vars.logo.isEmpty())
        document.setPicture(QStringLiteral("gsbz"), vars.logo);
    document.setVisible(QStringLiteral("gsbz"), vars.logoVisible);
    if (!vars.numberFormat.isEmpty())
        document.setNumberFormat(QStringLiteral("memo22"), vars.numberFormat);
    // Hiding runs last, so an object named in hidden stays hidden even if a text was set on it
    // above.
    for (const QString &name : vars.hidden)
        document.setVisible(name, false);
}

Posting::PrintData storedNote(const QSqlDatabase &db, qint64 psid, const QString &formatName, const QString &loginName)
{
    QSqlQuery headerQuery = Sql::exec(db, QStringLiteral("SELECT * FROM shd WHERE psid = :id"), {{":id", psid}});
    const QList<QVariantMap> header = Sql::rowMaps(headerQuery);
    if (header.isEmpty())
        throw CoreError(QStringLiteral("这张送货单已不存在。"));
    const QVariantMap note = header.first();
    QSqlQuery lineQuery = Sql::exec(db, QStringLiteral("SELECT * FROM shdsp WHERE 送货单号 = :no ORDER BY spid"),
                                    {{":no", note.value(QStringLiteral("送货单号"))}});
    // The customer's print choices are kept on the customer, found by the note's customer name.
    QSqlQuery customerQuery = Sql::exec(
        db, QStringLiteral("SELECT 是否打印单价, 公司名称 FROM cust WHERE 客户名称 = :kh ORDER BY psid LIMIT 1"),
        {{":kh", note.value(QStringLiteral("客户名称"))}});
    // Only the first cust row by psid with that name is read. With no match, hidePrices and
    // companyChoice keep the defaults of Inputs.
    const bool customerFound = customerQuery.next();

    Posting::PrintData data;
    data.number = note.value(QStringLiteral("送货单号")).toString();
    data.customer = note;
    data.lines = Sql::rowMaps(lineQuery);

    ReportVariables::Inputs inputs;
    inputs.origin = ReportVariables::Origin::Register;
    inputs.formatName = formatName;
    inputs.number = data.number;
    inputs.dateText = note.value(QStringLiteral("日期")).toString();
    inputs.words = note.value(QStringLiteral("大写金额")).toString();
    inputs.total = Sql::toDouble(note.value(QStringLiteral("总金额")));
    inputs.broughtForward = optionalNumber(note.value(QStringLiteral("上欠金额")));
    inputs.delivered = optionalNumber(note.value(QStringLiteral("总金额")));
    inputs.received = optionalNumber(note.value(QStringLiteral("本次收款")));
    inputs.accumulated = optionalNumber(note.value(QStringLiteral("累计欠款")));
    if (customerFound) {
        inputs.hidePrices = Sql::toBool(customerQuery.value(0));
        inputs.companyChoice = customerQuery.value(1).toString();
    }
    inputs.loginName = loginName;
    data.variables = ReportVariables::build(SettingsRow::load(db), inputs);
    return data;
}

Loaded stored(const QSqlDatabase &db, qint64 psid, const QString &formatName, const QString &loginName)
{
    Loaded loaded = load(db, formatName);
    if (loaded.document)
        fill(*loaded.document, storedNote(db, psid, formatName, loginName));
    return loaded;
}

Loaded reprint(const QSqlDatabase &db, qint64 psid, const QString &formatName, const QString &loginName,
               const Output &output)
{
    Loaded loaded = load(db, formatName);
    if (!loaded.document)
        return loaded;
    // Posting and filling share one transaction whose commit comes only after output returns, so a
    // throw from postForPrint, storedNote or output leaves it uncommitted.
    TransactionGuard guard(db);
    Register(db).postForPrint(psid);
    fill(*loaded.document, storedNote(db, psid, formatName, loginName));
    if (output)
        output(*loaded.document);
    guard.commit();
    return loaded;
}

QString defaultFormat(const QSqlDatabase &db)
{
    return SettingsRow::load(db).text(QStringLiteral("默认格式"));
}

BatchPrinter batchPrinter(const QSqlDatabase &db, const QString &loginName, const Output &output)
{
    BatchPrinter printer;
    const QString format = defaultFormat(db);
    Loaded loaded = load(db, format);
    if (!loaded.document) {
        printer.refusal = loaded.refusal;
        return printer;
    }
    // Each note starts from the template as loaded, so nothing hidden for one customer stays hidden.
    printer.printNote = [db, format, loginName, output, blank = *loaded.document](qint64 psid) {
        ReportDocument document = blank;
        fill(document, storedNote(db, psid, format, loginName));
        output(document);
    };
    return printer;
}

} // namespace NoteReport
