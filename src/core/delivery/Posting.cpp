/*
 * Turns a customer's working lines in cust_sp into a stored note. post runs inside one transaction
 * and checks in order: shared name, a moved balance, a taken number, and no lines. It then moves
 * stock (print only), appends new products, stores the shdsp and shd rows, remembers prices,
 * advances the counter, carries the balance and clears the lines. checkPrintRequest repeats the
 * cheap checks without writing. preview builds the same print data without storing anything. A
 * taken number advances the counter once the posting block has ended.
 */
#include "core/delivery/Posting.h"

#include "core/common/CoreError.h"
#include "core/common/DateTexts.h"
#include "core/common/Numbering.h"
#include "core/common/PinyinInitials.h"
#include "core/common/ReadingInitials.h"
#include "core/common/Rounding.h"
#include "core/common/SettingsRow.h"
#include "core/common/WorkLog.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/LineColumns.h"
#include "core/delivery/NoteStatus.h"
#include "core/delivery/NoteTotals.h"
#include "core/delivery/StockMovements.h"
#include "core/delivery/WorkingLines.h"
#include "core/masterdata/CustomerNames.h"

#include <QSet>
#include <QSqlRecord>

#include <optional>

namespace Posting {

namespace {

// Print stores 已打印 and moves stock; Save stores 未打印 and moves none.
enum class Mode { Print, Save };

QVariantMap readCustomer(const QSqlDatabase &db, const QVariant &psid)
{
    // A missing customer throws rather than returning a refusal, so callers see it as an error.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT * FROM cust WHERE psid = :psid"), {{":psid", psid}});
    if (!query.next())
        throw CoreError(QStringLiteral("找不到当前客户，请在客户列表中重新选择。"));
    return Sql::rowMap(query);
}

bool handTyped(const SettingsRow &settings)
{
    // A set flag means numbers are typed by hand, not generated.
    return settings.flag(QStringLiteral("是否生成单号"));
}

bool numberStored(const QSqlDatabase &db, const QString &number)
{
    // The scalar is null when no note has this number.
    return !Sql::scalar(db, QStringLiteral("SELECT 1 FROM shd WHERE 送货单号 = :dh LIMIT 1"), {{":dh", number}}).isNull();
}

// The number a note takes: generated numbers are matched against the counter first.
QString numberToStore(const QSqlDatabase &db, const SettingsRow &settings, const QString &shown)
{
    // A hand-typed number is stored exactly as shown.
    return handTyped(settings) ? shown : Numbering::checkBeforeStore(db, shown);
}

QVariant optionalValue(const std::optional<double> &value)
{
    // An absent amount becomes a typed null double, so it is stored as NULL, not 0.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// The trimmed codes among the lines' that sp holds, asked for all of them at once.
QSet<QString> storedCodes(const QSqlDatabase &db, const QList<QVariantMap> &lines)
{
    // Codes are deduplicated in first-seen order, and empty trimmed codes are left out.
    QStringList codes;
    QSet<QString> seen;
    for (const QVariantMap &line : lines) {
        const QString code = line.value(QStringLiteral("商品编号")).toString().trimmed();
        if (!code.isEmpty() && !seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
    }
    QSet<QString> stored;
    // A few hundred values per statement stay within every engine's limit on bound values.
    for (qsizetype first = 0; first < codes.size(); first += 400) {
        // For example, 950 codes give chunks of 400, 400 and 150, each numbering its placeholders
        // from :c0.
        const QStringList chunk = codes.mid(first, 400);
        QStringList params;
        for (qsizetype i = 0; i < chunk.size(); ++i)
            params << QStringLiteral(":c%1").arg(i);
        // Only the placeholder names are spliced into the SQL; the codes themselves are bound.
        QSqlQuery query = Sql::prepare(db, QStringLiteral("SELECT DISTINCT 商品编号 FROM sp WHERE 商品编号 IN (%1)")
                                               .arg(params.join(QStringLiteral(", "))));
        for (qsizetype i = 0; i < chunk.size(); ++i)
            query.bindValue(params.at(i), chunk.at(i));
        Sql::execPrepared(query);
        while (query.next())
            stored.insert(query.value(0).toString());
    }
    return stored;
}

void appendNewProducts(const QSqlDatabase &db, const QList<QVariantMap> &lines, const QString &customerName)
{
    // stored grows as products are inserted, so a code repeated on later lines is appended once.
    QSet<QString> stored = storedCodes(db, lines);
    // A line without a code is appended only to a product list that is still empty.
    std::optional<bool> anyProduct;
    std::optional<QSqlQuery> insert;
    for (const QVariantMap &line : lines) {
        const QString code = line.value(QStringLiteral("商品编号")).toString().trimmed();
        if (code.isEmpty()) {
            // The check for any product runs at most once. After the first insert anyProduct is
            // true, so with an empty sp and two codeless lines, only the first is appended.
            if (!anyProduct)
                anyProduct = !Sql::scalar(db, QStringLiteral("SELECT 1 FROM sp LIMIT 1")).isNull();
            if (*anyProduct)
                continue;
        } else if (stored.contains(code)) {
            continue;
        }
        const QVariant name = line.value(QStringLiteral("名称"));
        const QVariant noText(QMetaType(QMetaType::QString));
        // The insert is prepared lazily, only when a line actually needs appending.
        if (!insert)
            insert = Sql::prepare(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 规格型号, 单位, 售价, 类别, 产地, 备注, 客户名称, "
                                                     "拼音码, 拼音首字母) VALUES (:bh, :mc, :gg, :dw, :sj, :lb, :cd, :bz, :kmc, "
                                                     ":py, :pyr)"));
        // For a blank code the line's original value is bound unchanged, not the trimmed empty
        // string.
        insert->bindValue(QStringLiteral(":bh"), code.isEmpty() ? line.value(QStringLiteral("商品编号")) : QVariant(code));
        insert->bindValue(QStringLiteral(":mc"), name);
        insert->bindValue(QStringLiteral(":gg"), line.value(QStringLiteral("规格型号")));
        insert->bindValue(QStringLiteral(":dw"), line.value(QStringLiteral("单位")));
        insert->bindValue(QStringLiteral(":sj"), line.value(QStringLiteral("售价")));
        insert->bindValue(QStringLiteral(":lb"), line.value(QStringLiteral("类别")));
        insert->bindValue(QStringLiteral(":cd"), line.value(QStringLiteral("产地")));
        insert->bindValue(QStringLiteral(":bz"), line.value(QStringLiteral("备注")));
        insert->bindValue(QStringLiteral(":kmc"), customerName);
        // A null name gives typed nulls for both initials columns instead of initials of an empty
        // string.
        insert->bindValue(QStringLiteral(":py"), name.isNull() ? noText : QVariant(PinyinInitials::of(name.toString())));
        insert->bindValue(QStringLiteral(":pyr"), name.isNull() ? noText : QVariant(ReadingInitials::of(name.toString())));
        Sql::execPrepared(*insert);
        anyProduct = true;
        if (!code.isEmpty())
            stored.insert(code);
    }
}

void storeNote(const QSqlDatabase &db, const Request &request, const QVariantMap &customer,
               const WorkingLines::Owner &owner, const QString &number, const NoteTotals &totals, Mode mode)
{
    // The working line's id lands in shdsp.id; spid follows the id order of the lines. The lines go in
    // before their note: the kept summary totals then take the whole note at once when the note row
    // arrives, instead of line by line.
    const QString columns = LineColumns::joined(LineColumns::valueNames());
    QSqlQuery lines = Sql::prepare(db,
              QStringLiteral("INSERT INTO shdsp (id, 客户名称, %1, 送货单号) SELECT id, 客户名称, %1, :dh "
                             "FROM cust_sp WHERE %2 ORDER BY id").arg(columns, WorkingLines::ownerCondition(owner)));
    lines.bindValue(QStringLiteral(":dh"), number);
    WorkingLines::bindOwner(lines, owner);
    Sql::execPrepared(lines);
    // c reads a column of the customer row; a key the row lacks gives an invalid QVariant.
    const auto c = [&customer](const char *column) { return customer.value(QString::fromUtf8(column)); };
    // The status follows the mode. 日期2 takes the ISO date, 日期 takes the note's date text and 录入时间
    // takes request.now.
    Sql::exec(db,
              QStringLiteral(
                  "INSERT INTO shd (送货单号, 客户名称, 客户编号, 送货地址, 联系电话, 送货车牌, 开票方式, 发货方式, 备注, 业务员, "
                  "录入人员, 录入时间, 日期2, 收款方式, 订单号码, 联系人, 手机, 传真, 格式名称, 客户价格, "
                  "上欠金额, 本次收款, 累计欠款, 总金额, 状态, 大写金额, 日期) "
                  "VALUES (:dh, :kmc, :khbh, :dz, :dhua, :cp, :kp, :fh, :bz, :ywy, :lr, :lrsj, :rq2, :sk, :ddh, :lxr, :sj, "
                  ":cz, :gs, :jg, :sq, :bcsk, :ljqk, :zje, :zt, :dx, :rq)"),
              {{":dh", number},
               {":kmc", c("客户名称")},
               {":khbh", c("客户编号")},
               {":dz", c("送货地址")},
               {":dhua", c("联系电话")},
               {":cp", c("送货车牌")},
               {":kp", c("开票方式")},
               {":fh", c("发货方式")},
               {":bz", c("备注")},
               {":ywy", c("业务员")},
               {":lr", request.loginName},
               {":lrsj", WorkLog::timestamp(request.now)},
               {":rq2", request.date.toString(Qt::ISODate)},
               {":sk", c("收款方式")},
               {":ddh", c("订单号码")},
               {":lxr", c("联系人")},
               {":sj", c("手机")},
               {":cz", c("传真")},
               {":gs", c("格式名称")},
               {":jg", c("客户价格")},
               {":sq", optionalValue(totals.broughtForward)},
               {":bcsk", optionalValue(totals.received)},
               {":ljqk", totals.accumulated},
               {":zje", totals.delivered},
               {":zt", mode == Mode::Print ? NoteStatus::printed : NoteStatus::unprinted},
               {":dx", totals.words},
               {":rq", DateTexts::noteDate(request.date)}});
}

// The customer's price of every product on the note is the last line's: rows already kept are
// updated, the others added, in two statements for the whole note.
void rememberPrices(const QSqlDatabase &db, const WorkingLines::Owner &owner, const QString &customerName)
{
    // A line without a product has no price to remember.
    const QString lines = QStringLiteral("WITH lines AS (SELECT id, 商品编号, 售价 FROM cust_sp WHERE %1 AND 商品编号 <> '') ")
                              .arg(WorkingLines::ownerCondition(owner));
    // Each kept price is set from the highest-id line for that product; e.g. lines id 3 at 5 and
    // id 7 at 6 leave 6.
    QSqlQuery update = Sql::prepare(db, lines + QStringLiteral(
        "UPDATE khdj SET 客户价格 = (SELECT l.售价 FROM lines l WHERE l.商品编号 = khdj.商品编号 ORDER BY l.id DESC LIMIT 1) "
        "WHERE 客户名称 = :kname AND 商品编号 IN (SELECT 商品编号 FROM lines)"));
    WorkingLines::bindOwner(update, owner);
    update.bindValue(QStringLiteral(":kname"), customerName);
    Sql::execPrepared(update);
    // Per product only the max-id line is inserted, skipping products the customer already has in
    // khdj. Rows go in by first appearance on the note; :kname2 carries the same name again.
    QSqlQuery insert = Sql::prepare(db, lines + QStringLiteral(
        "INSERT INTO khdj (客户名称, 商品编号, 客户价格) SELECT :kname, l.商品编号, l.售价 FROM lines l "
        "WHERE l.id = (SELECT MAX(m.id) FROM lines m WHERE m.商品编号 = l.商品编号) "
        "AND NOT EXISTS (SELECT 1 FROM khdj k WHERE k.客户名称 = :kname2 AND k.商品编号 = l.商品编号) "
        "ORDER BY (SELECT MIN(m.id) FROM lines m WHERE m.商品编号 = l.商品编号)"));
    WorkingLines::bindOwner(insert, owner);
    insert.bindValue(QStringLiteral(":kname"), customerName);
    insert.bindValue(QStringLiteral(":kname2"), customerName);
    Sql::execPrepared(insert);
}

void carryBalanceAndClear(const QSqlDatabase &db, const SettingsRow &settings, const WorkingLines::Owner &owner,
                          double accumulated)
{
    // The customer row is known by its key: the balance of no other customer can be touched.
    Sql::exec(db, QStringLiteral("UPDATE cust SET 上欠金额 = :sq WHERE psid = :psid"),
              {{":sq", accumulated}, {":psid", owner.psid}});
    // 是否删除 chooses between deleting the lines and blanking 数量, 散数, 税额 and 金额, which keeps the
    // products and prices on the lines.
    QSqlQuery clear = Sql::prepare(db, (settings.flag(QStringLiteral("是否删除"))
                                            ? QStringLiteral("DELETE FROM cust_sp WHERE %1")
                                            : QStringLiteral("UPDATE cust_sp SET 数量 = NULL, 散数 = NULL, 税额 = NULL, 金额 = NULL "
                                                             "WHERE %1"))
                                           .arg(WorkingLines::ownerCondition(owner)));
    WorkingLines::bindOwner(clear, owner);
    Sql::execPrepared(clear);
}

ReportVariables variablesFor(const SettingsRow &settings, const Request &request, const QVariantMap &customer,
                             const QString &number, const NoteTotals &totals, ReportVariables::Origin origin)
{
    // total and delivered both receive the rounded 本次发货 figure.
    ReportVariables::Inputs in;
    in.origin = origin;
    in.formatName = request.formatName;
    in.number = number;
    in.dateText = DateTexts::noteDate(request.date);
    in.words = totals.words;
    in.total = totals.delivered;
    in.broughtForward = totals.broughtForward;
    in.delivered = totals.delivered;
    in.received = totals.received;
    in.accumulated = totals.accumulated;
    in.hidePrices = Sql::toBool(customer.value(QStringLiteral("是否打印单价")));
    in.companyChoice = customer.value(QStringLiteral("公司名称")).toString();
    in.loginName = request.loginName;
    return ReportVariables::build(settings, in);
}

Result refused(const QString &message)
{
    Result result;
    result.outcome = Outcome::Refused;
    result.message = message;
    return result;
}

Result takenNumber(const QSqlDatabase &db)
{
    // The counter is advanced even though no note was stored, and a NumberTaken result with the
    // numberTaken message comes back.
    Numbering::advance(db);
    Result result;
    result.outcome = Outcome::NumberTaken;
    result.message = numberTaken;
    return result;
}

std::optional<double> storedBalance(const QVariantMap &customer)
{
    const QVariant stored = customer.value(QStringLiteral("上欠金额"));
    // The balance is rounded to 分 so that comparing it with the shown balance ignores stored
    // fractions.
    return stored.isNull() ? std::nullopt : std::optional<double>(round2(stored.toDouble()));
}

bool sameMoney(const std::optional<double> &a, const std::optional<double> &b)
{
    // Two absent values are equal; one absent and one present are not.
    if (!a || !b)
        return !a && !b;
    // The comparison is in whole 分, so 12.004 and 12.0 both give 1200 and count as the same.
    return qRound64(*a * 100) == qRound64(*b * 100);
}

Result post(const QSqlDatabase &db, const Request &request, Mode mode)
{
    // An empty number is refused before any transaction, with a message that depends on the mode.
    if (request.shownNumber.isEmpty())
        return refused(mode == Mode::Print ? emptyNumber : noNumberToSave);

    Result result;
    {
        // Early returns leave this block before commit is reached.
        TransactionGuard guard(db);
        const SettingsRow settings = SettingsRow::load(db);
        const QVariantMap customer = readCustomer(db, request.customerPsid);
        const QString customerName = customer.value(QStringLiteral("客户名称")).toString();
        const WorkingLines::Owner owner(customerName, customer.value(QStringLiteral("psid")), request.desk);
        const QString sharedName = CustomerNames::sharedNameRefusal(db, owner.psid.toInt());
        if (!sharedName.isEmpty())
            return refused(sharedName);
        // Read under the write lock: no other posting moves it until this one ends.
        const std::optional<double> balanceNow = storedBalance(customer);
        std::optional<double> broughtForward = request.broughtForward;
        // Say the screen showed 100 and the store now holds 120. If the 上欠 box still says 100,
        // brought forward becomes 120. If the clerk typed 90, the posting is refused, quoting 120.
        if (request.balanceKnown && !sameMoney(balanceNow, request.balanceShown)) {
            if (!sameMoney(request.broughtForward, request.balanceShown))
                return refused(balanceMoved.arg(balanceNow ? NoteTotals::plainText(*balanceNow) : QString()));
            broughtForward = balanceNow;
        }

        // A generated number may come back changed after checkBeforeStore.
        const QString number = numberToStore(db, settings, request.shownNumber);
        // Two stored notes with one number would mix their lines in the register.
        if (numberStored(db, number)) {
            // The outcome is only noted here; the counter is advanced after the block ends.
            result.outcome = Outcome::NumberTaken;
        } else if (WorkingLines::count(db, owner, settings.flag(QStringLiteral("有数量"))) == 0) {
            return refused(noLines);
        } else {
            const QList<QVariantMap> lines = WorkingLines::load(db, owner);
            // With 有数量 the paper shows only the lines with a quantity, as the preview does; the
            // stored note keeps them all.
            const QList<QVariantMap> printed =
                settings.flag(QStringLiteral("有数量")) ? WorkingLines::load(db, owner, true) : lines;
            // Stock moves over every line, not just the printed ones, and only when printing.
            if (mode == Mode::Print) {
                StockMovements movements(db);
                for (const QVariantMap &line : lines)
                    movements.moveLine(line);
            }
            if (settings.flag(QStringLiteral("是否追加")))
                appendNewProducts(db, lines, customerName);

            // Totals come from the working lines before carryBalanceAndClear deletes or blanks
            // them.
            const NoteTotals totals = NoteTotals::of(WorkingLines::total(db, owner), broughtForward, request.received);
            storeNote(db, request, customer, owner, number, totals, mode);
            rememberPrices(db, owner, customerName);
            if (!handTyped(settings))
                Numbering::advance(db);
            // This must come after storeNote and rememberPrices, since both read the cust_sp rows
            // it deletes or blanks.
            carryBalanceAndClear(db, settings, owner, totals.accumulated);
            guard.commit();

            result.outcome = Outcome::Done;
            result.message = mode == Mode::Save ? saved : QString();
            result.number = number;
            // The number box is cleared only after printing with hand-typed numbers.
            result.clearNumber = mode == Mode::Print && handTyped(settings);
            result.print.number = number;
            result.print.customer = customer;
            result.print.lines = printed;
            result.print.variables = variablesFor(settings, request, customer, number, totals,
                                                  ReportVariables::Origin::EntryPrint);
        }
    }
    // takenNumber runs here, after the guard's block, so its advance is not part of the posting
    // transaction.
    if (result.outcome == Outcome::NumberTaken)
        return takenNumber(db);
    return result;
}

} // namespace

Result checkPrintRequest(const QSqlDatabase &db, const QVariant &customerPsid, const QString &desk,
                         const QString &shownNumber)
{
    // No transaction is opened and nothing is stored. The shown number is tested as typed, without
    // checkBeforeStore, and the balance is not compared.
    if (shownNumber.isEmpty())
        return refused(emptyNumber);
    // A taken number also advances the counter here.
    if (numberStored(db, shownNumber))
        return takenNumber(db);
    const SettingsRow settings = SettingsRow::load(db);
    const QVariantMap customer = readCustomer(db, customerPsid);
    const WorkingLines::Owner owner(customer.value(QStringLiteral("客户名称")).toString(), customer.value(QStringLiteral("psid")),
                                    desk);
    const QString sharedName = CustomerNames::sharedNameRefusal(db, owner.psid.toInt());
    if (!sharedName.isEmpty())
        return refused(sharedName);
    if (WorkingLines::count(db, owner, settings.flag(QStringLiteral("有数量"))) == 0)
        return refused(noLines);
    Result result;
    result.outcome = Outcome::Done;
    return result;
}

QString formatRefusal(const QString &formatName)
{
    // An empty result means the format is accepted.
    if (formatName == statementFormat)
        return statementRefused;
    if (formatName.isEmpty())
        return noFormat;
    return {};
}

Result print(const QSqlDatabase &db, const Request &request)
{
    return post(db, request, Mode::Print);
}

Result save(const QSqlDatabase &db, const Request &request)
{
    return post(db, request, Mode::Save);
}

PrintData preview(const QSqlDatabase &db, const Request &request)
{
    const SettingsRow settings = SettingsRow::load(db);
    const QVariantMap customer = readCustomer(db, request.customerPsid);
    const WorkingLines::Owner owner(customer.value(QStringLiteral("客户名称")).toString(), customer.value(QStringLiteral("psid")),
                                    request.desk);
    PrintData data;
    // An empty shown number stays empty rather than going through numberToStore.
    data.number = request.shownNumber.isEmpty() ? QString() : numberToStore(db, settings, request.shownNumber);
    data.customer = customer;
    // Lines are loaded with the 有数量 setting, matching what post puts on paper.
    data.lines = WorkingLines::load(db, owner, settings.flag(QStringLiteral("有数量")));
    // The request's brought-forward value is used as typed, with no check against the stored
    // balance.
    const NoteTotals totals = NoteTotals::of(WorkingLines::total(db, owner), request.broughtForward,
                                             request.received);
    data.variables = variablesFor(settings, request, customer, data.number, totals, ReportVariables::Origin::EntryPreview);
    return data;
}

} // namespace Posting
