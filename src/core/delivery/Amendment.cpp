/*
 * Edits a delivery note and its lines only while the note is unprinted. refusal reads the status
 * through Register and gives the message for each action, and deleteLine and save check it before
 * writing. save rewrites the lines through Register::writeLines and recomputes the note's money
 * with NoteTotals from the stored lines' sum and the note's previous balance and receipt. It then
 * updates shd with those values and any allowed header columns in one transaction. Any CoreError
 * becomes one generic failure message.
 */
#include "core/delivery/Amendment.h"

#include "core/common/CoreError.h"
#include "core/common/DateTexts.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/NoteStatus.h"
#include "core/delivery/NoteTotals.h"

#include <QSet>
#include <QtDebug>

namespace {

// save splices header keys into the UPDATE text as column names, so only these names are taken and
// any other key is ignored.
const QSet<QString> &headerColumns()
{
    static const QSet<QString> columns = {
        QStringLiteral("日期"),     QStringLiteral("日期2"),    QStringLiteral("客户名称"), QStringLiteral("客户编号"),
        QStringLiteral("送货地址"), QStringLiteral("联系电话"), QStringLiteral("手机"),     QStringLiteral("联系人"),
        QStringLiteral("送货车牌"), QStringLiteral("开票方式"), QStringLiteral("发货方式"), QStringLiteral("收款方式"),
        QStringLiteral("业务员"),   QStringLiteral("订单号码"), QStringLiteral("备注"),     QStringLiteral("其它1"),
    };
    return columns;
}

} // namespace

Amendment::Amendment(const QSqlDatabase &db)
    : m_db(db)
{
}

QString Amendment::refusal(qint64 psid, Action action) const
{
    // An empty string means the action is allowed.
    if (Register(m_db).note(psid).status == NoteStatus::unprinted)
        return QString();
    switch (action) {
    case Action::Edit:
        return QStringLiteral("送货单记录不是未打印状态，不能修改资料!");
    case Action::AddLine:
        return QStringLiteral("送货单记录不是未打印状态，不能增加资料!");
    case Action::EditLine:
        return QStringLiteral("送货单不是未打印状态，不能再修改!");
    case Action::DeleteLine:
        return QStringLiteral("送货单记录不是未打印状态，不能删除资料!");
    }
    // Reached only for a value outside the enum.
    return QString();
}

QString Amendment::dateText(const QDate &date)
{
    return DateTexts::noteDate(date);
}

QString Amendment::storedDate(const QDate &date)
{
    // ISO form, year-month-day with dashes, as save stores any QDate header value.
    return date.toString(Qt::ISODate);
}

QVariantMap Amendment::header(qint64 psid) const
{
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("SELECT * FROM shd WHERE psid = :id"), {{":id", psid}});
    return query.next() ? Sql::rowMap(query) : QVariantMap();
}

std::optional<QVariantMap> Amendment::customerData(const QString &customerName) const
{
    // When several customers share the name, the one with the lowest psid supplies the data; no
    // match gives nullopt.
    QSqlQuery query = Sql::exec(m_db,
        QStringLiteral("SELECT 客户编号, 送货地址, 联系电话, 手机, 联系人 FROM cust WHERE 客户名称 = :skh ORDER BY psid"),
        {{":skh", customerName}});
    if (!query.next())
        return std::nullopt;
    return Sql::rowMap(query);
}

bool Amendment::isHeaderColumn(const QString &column)
{
    return headerColumns().contains(column);
}

Register::Line Amendment::newLine(qint64 psid) const
{
    return Register(m_db).newLine(psid);
}

void Amendment::deleteLine(qint64 psid, qint64 spid)
{
    // The guard opens first, so the status check and the delete run in one transaction.
    TransactionGuard guard(m_db);
    const QString refused = refusal(psid, Action::DeleteLine);
    if (!refused.isEmpty())
        throw CoreError(refused);
    // Matching the note number as well as spid keeps a line of another note from being deleted; no
    // match deletes nothing and raises no error.
    Sql::exec(m_db, QStringLiteral("DELETE FROM shdsp WHERE spid = :spid AND 送货单号 = :no"),
              {{":spid", spid}, {":no", Register(m_db).note(psid).number}});
    guard.commit();
}

Amendment::Totals Amendment::save(qint64 psid, const QVariantMap &header, const QList<Register::Line> &lines)
{
    const Register::Note note = Register(m_db).note(psid);
    if (note.status != NoteStatus::unprinted)
        throw CoreError(refusal(psid, Action::Edit));

    Totals totals;
    // A CoreError from writing, reading or committing is logged and replaced, and unwinding rolls
    // back the guard.
    try {
        TransactionGuard guard(m_db);
        Register::writeLines(m_db, note, lines);
        const double linesTotal = Sql::toDouble(Sql::scalar(
            m_db, QStringLiteral("SELECT SUM(金额) FROM shdsp WHERE 送货单号 = :no"), {{":no", note.number}}));
        QSqlQuery money = Sql::exec(m_db, QStringLiteral("SELECT 上欠金额, 本次收款 FROM shd WHERE psid = :id"), {{":id", psid}});
        // Keeps a null column apart from zero, so NoteTotals can tell a missing balance or receipt
        // from 0.
        const auto optionalNumber = [&money](int column) {
            return money.value(column).isNull() ? std::nullopt : std::optional<double>(money.value(column).toDouble());
        };
        // When the note row is not found, both values are passed as absent.
        const bool found = money.next();
        // Amended lines keep every decimal; the note's money is rounded where the entry page rounds it.
        // A negative total reads "人民币负…", and 累计欠款 follows the new total as everywhere else.
        const NoteTotals noteTotals = NoteTotals::of(linesTotal, found ? optionalNumber(0) : std::nullopt,
                                                     found ? optionalNumber(1) : std::nullopt);
        totals.total = noteTotals.delivered;
        totals.words = noteTotals.words;

        // The total, its words and the accumulated debt are always set, even when header holds no
        // allowed column.
        QStringList sets = {QStringLiteral("总金额 = :total"), QStringLiteral("大写金额 = :words"),
                            QStringLiteral("累计欠款 = :ljqk")};
        QList<QPair<QString, QVariant>> values = {{QStringLiteral(":total"), totals.total},
                                                  {QStringLiteral(":words"), totals.words},
                                                  {QStringLiteral(":ljqk"), noteTotals.accumulated}};
        int index = 0;
        for (auto it = header.cbegin(); it != header.cend(); ++it) {
            if (!isHeaderColumn(it.key()))
                continue;
            // Placeholders :h0, :h1 and on are numbered only for taken keys, so a header with 日期
            // and an unknown key gives just "日期 = :h0".
            const QString name = QStringLiteral(":h%1").arg(index++);
            sets << QStringLiteral("%1 = %2").arg(it.key(), name);
            QVariant value = it.value();
            // Dates are stored as ISO text; other values are bound as given.
            if (value.typeId() == QMetaType::QDate)
                value = storedDate(value.toDate());
            values.append({name, value});
        }
        QSqlQuery update = Sql::prepare(m_db, QStringLiteral("UPDATE shd SET %1 WHERE psid = :id")
                                                  .arg(sets.join(QStringLiteral(", "))));
        for (const auto &[name, value] : values)
            update.bindValue(name, value);
        update.bindValue(QStringLiteral(":id"), psid);
        Sql::execPrepared(update);
        guard.commit();
    } catch (const CoreError &error) {
        qWarning() << "amendment save failed:" << error.userMessage();
        // The user sees only this message; the detail goes to the warning log.
        throw CoreError(QStringLiteral("数据保存不成功！"));
    }
    return totals;
}
