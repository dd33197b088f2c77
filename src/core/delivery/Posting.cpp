#include "core/delivery/Posting.h"

#include "core/common/CoreError.h"
#include "core/common/DateTexts.h"
#include "core/common/Numbering.h"
#include "core/common/PinyinInitials.h"
#include "core/common/ReadingInitials.h"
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


namespace Posting {

namespace {

enum class Mode { Print, Save };

QVariantMap readCustomer(const QSqlDatabase &db, const QVariant &psid)
{
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT * FROM cust WHERE psid = :psid"), {{":psid", psid}});
    if (!query.next())
        throw CoreError(QStringLiteral("找不到当前客户，请在客户列表中重新选择。"));
    return Sql::rowMap(query);
}

bool handTyped(const SettingsRow &settings)
{
    return settings.flag(QStringLiteral("是否生成单号"));
}

bool numberStored(const QSqlDatabase &db, const QString &number)
{
    return !Sql::scalar(db, QStringLiteral("SELECT 1 FROM shd WHERE 送货单号 = :dh LIMIT 1"), {{":dh", number}}).isNull();
}

// The number a note takes: generated numbers are matched against the counter first.
QString numberToStore(const QSqlDatabase &db, const SettingsRow &settings, const QString &shown)
{
    return handTyped(settings) ? shown : Numbering::checkBeforeStore(db, shown);
}

QVariant optionalValue(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

void appendNewProducts(const QSqlDatabase &db, const QList<QVariantMap> &lines, const QString &customerName)
{
    for (const QVariantMap &line : lines) {
        const QString code = line.value(QStringLiteral("商品编号")).toString().trimmed();
        const QVariant found = code.isEmpty()
            ? Sql::scalar(db, QStringLiteral("SELECT 1 FROM sp LIMIT 1"))
            : Sql::scalar(db, QStringLiteral("SELECT 1 FROM sp WHERE 商品编号 = :bh LIMIT 1"), {{":bh", code}});
        if (!found.isNull())
            continue;
        const QVariant name = line.value(QStringLiteral("名称"));
        const QVariant noText(QMetaType(QMetaType::QString));
        Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 规格型号, 单位, 售价, 类别, 产地, 备注, 客户名称, 拼音码, "
                                     "拼音首字母) VALUES (:bh, :mc, :gg, :dw, :sj, :lb, :cd, :bz, :kmc, :py, :pyr)"),
                  {{":bh", code.isEmpty() ? line.value(QStringLiteral("商品编号")) : QVariant(code)},
                   {":mc", name},
                   {":gg", line.value(QStringLiteral("规格型号"))},
                   {":dw", line.value(QStringLiteral("单位"))},
                   {":sj", line.value(QStringLiteral("售价"))},
                   {":lb", line.value(QStringLiteral("类别"))},
                   {":cd", line.value(QStringLiteral("产地"))},
                   {":bz", line.value(QStringLiteral("备注"))},
                   {":kmc", customerName},
                   {":py", name.isNull() ? noText : QVariant(PinyinInitials::of(name.toString()))},
                   {":pyr", name.isNull() ? noText : QVariant(ReadingInitials::of(name.toString()))}});
    }
}

void storeNote(const QSqlDatabase &db, const Request &request, const QVariantMap &customer,
               const WorkingLines::Owner &owner, const QString &number, const NoteTotals &totals, Mode mode)
{
    const auto c = [&customer](const char *column) { return customer.value(QString::fromUtf8(column)); };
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
    // The working line's id lands in shdsp.id; spid follows the id order of the lines.
    const QString columns = LineColumns::joined(LineColumns::valueNames());
    QSqlQuery lines = Sql::prepare(db,
              QStringLiteral("INSERT INTO shdsp (id, 客户名称, %1, 送货单号) SELECT id, 客户名称, %1, :dh "
                             "FROM cust_sp WHERE %2 ORDER BY id").arg(columns, WorkingLines::ownerCondition(owner)));
    lines.bindValue(QStringLiteral(":dh"), number);
    WorkingLines::bindOwner(lines, owner);
    Sql::execPrepared(lines);
}

void rememberPrices(const QSqlDatabase &db, const QList<QVariantMap> &lines, const QString &customerName)
{
    for (const QVariantMap &line : lines) {
        const QVariant code = line.value(QStringLiteral("商品编号"));
        // A line without a product has no price to remember.
        if (code.toString().isEmpty())
            continue;
        const QVariant price = line.value(QStringLiteral("售价"));
        QSqlQuery update = Sql::exec(db, QStringLiteral("UPDATE khdj SET 客户价格 = :kjg WHERE 客户名称 = :kmc AND 商品编号 = :bh"),
                                     {{":kjg", price}, {":kmc", customerName}, {":bh", code}});
        if (update.numRowsAffected() == 0)
            Sql::exec(db, QStringLiteral("INSERT INTO khdj (客户名称, 商品编号, 客户价格) VALUES (:kmc, :bh, :kjg)"),
                      {{":kmc", customerName}, {":bh", code}, {":kjg", price}});
    }
}

void carryBalanceAndClear(const QSqlDatabase &db, const SettingsRow &settings, const WorkingLines::Owner &owner,
                          double accumulated)
{
    // The customer row is known by its key: the balance of no other customer can be touched.
    Sql::exec(db, QStringLiteral("UPDATE cust SET 上欠金额 = :sq WHERE psid = :psid"),
              {{":sq", accumulated}, {":psid", owner.psid}});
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
    Numbering::advance(db);
    Result result;
    result.outcome = Outcome::NumberTaken;
    result.message = numberTaken;
    return result;
}

Result post(const QSqlDatabase &db, const Request &request, Mode mode)
{
    if (request.shownNumber.isEmpty())
        return refused(mode == Mode::Print ? emptyNumber : noNumberToSave);

    Result result;
    {
        TransactionGuard guard(db);
        const SettingsRow settings = SettingsRow::load(db);
        const QVariantMap customer = readCustomer(db, request.customerPsid);
        const QString customerName = customer.value(QStringLiteral("客户名称")).toString();
        const WorkingLines::Owner owner(customerName, customer.value(QStringLiteral("psid")));
        const QString sharedName = CustomerNames::sharedNameRefusal(db, owner.psid.toInt());
        if (!sharedName.isEmpty())
            return refused(sharedName);

        const QString number = numberToStore(db, settings, request.shownNumber);
        // Two stored notes with one number would mix their lines in the register.
        if (numberStored(db, number)) {
            result.outcome = Outcome::NumberTaken;
        } else if (WorkingLines::count(db, owner, settings.flag(QStringLiteral("有数量"))) == 0) {
            return refused(noLines);
        } else {
            const QList<QVariantMap> lines = WorkingLines::load(db, owner);
            // With 有数量 the paper shows only the lines with a quantity, as the preview does; the
            // stored note keeps them all.
            const QList<QVariantMap> printed =
                settings.flag(QStringLiteral("有数量")) ? WorkingLines::load(db, owner, true) : lines;
            if (mode == Mode::Print) {
                StockMovements movements(db);
                for (const QVariantMap &line : lines)
                    movements.moveLine(line);
            }
            if (settings.flag(QStringLiteral("是否追加")))
                appendNewProducts(db, lines, customerName);

            const NoteTotals totals = NoteTotals::of(WorkingLines::total(db, owner), request.broughtForward,
                                                     request.received);
            storeNote(db, request, customer, owner, number, totals, mode);
            rememberPrices(db, lines, customerName);
            if (!handTyped(settings))
                Numbering::advance(db);
            carryBalanceAndClear(db, settings, owner, totals.accumulated);
            guard.commit();

            result.outcome = Outcome::Done;
            result.message = mode == Mode::Save ? saved : QString();
            result.number = number;
            result.clearNumber = mode == Mode::Print && handTyped(settings);
            result.print.number = number;
            result.print.customer = customer;
            result.print.lines = printed;
            result.print.variables = variablesFor(settings, request, customer, number, totals,
                                                  ReportVariables::Origin::EntryPrint);
        }
    }
    if (result.outcome == Outcome::NumberTaken)
        return takenNumber(db);
    return result;
}

} // namespace

Result checkPrintRequest(const QSqlDatabase &db, const QVariant &customerPsid, const QString &shownNumber)
{
    if (shownNumber.isEmpty())
        return refused(emptyNumber);
    if (numberStored(db, shownNumber))
        return takenNumber(db);
    const SettingsRow settings = SettingsRow::load(db);
    const QVariantMap customer = readCustomer(db, customerPsid);
    const WorkingLines::Owner owner(customer.value(QStringLiteral("客户名称")).toString(), customer.value(QStringLiteral("psid")));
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
    const WorkingLines::Owner owner(customer.value(QStringLiteral("客户名称")).toString(), customer.value(QStringLiteral("psid")));
    PrintData data;
    data.number = request.shownNumber.isEmpty() ? QString() : numberToStore(db, settings, request.shownNumber);
    data.customer = customer;
    data.lines = WorkingLines::load(db, owner, settings.flag(QStringLiteral("有数量")));
    const NoteTotals totals = NoteTotals::of(WorkingLines::total(db, owner), request.broughtForward,
                                             request.received);
    data.variables = variablesFor(settings, request, customer, data.number, totals, ReportVariables::Origin::EntryPreview);
    return data;
}

} // namespace Posting
