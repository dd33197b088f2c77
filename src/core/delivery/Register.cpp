/*
 * Keeps the register of stored delivery notes: status changes, deletion, header and line edits,
 * marks, copying a note back to working lines and posting for print. Each changing method opens a
 * TransactionGuard, reads the note by psid through note(), checks its status, writes and commits,
 * so a throw anywhere leaves nothing half done. Lines in shdsp hang on the note number (送货单号), not
 * on psid, so line statements always also match that number. Money edits and line saves rewrite
 * the header totals through noteTotals and writeTotals, so the stored total, balance and words
 * follow the change.
 */
#include "core/delivery/Register.h"

#include "core/common/CoreError.h"
#include "core/common/MoneyText.h"
#include "core/common/WorkLog.h"
#include "core/db/DeskSchema.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/LineColumns.h"
#include "core/delivery/NoteMarks.h"
#include "core/delivery/NoteQuantities.h"
#include "core/delivery/NoteStatus.h"
#include "core/delivery/NoteTotals.h"
#include "core/delivery/RegisterQuery.h"
#include "core/delivery/StatusChangeRights.h"
#include "core/delivery/WorkingLines.h"
#include "core/masterdata/CustomerNames.h"

#include <QDate>
#include <QSet>

namespace {

// Line columns a screen may write; spid and 送货单号 belong to the note.
const QSet<QString> &lineColumns()
{
    // Built once on first use from the line value columns plus id, 客户名称 and 选择; writeLines drops
    // every other key, so spid and 送货单号 can never be set through a line's values.
    static const QSet<QString> columns = [] {
        QStringList names = LineColumns::valueNames();
        names << QStringLiteral("id") << QStringLiteral("客户名称") << QStringLiteral("选择");
        return QSet<QString>(names.cbegin(), names.cend());
    }();
    return columns;
}

// editHeader writes only these columns; since the column name is put into the SQL text, this list
// is what keeps that text fixed.
const QSet<QString> &editableHeaderColumns()
{
    static const QSet<QString> columns = {
        QStringLiteral("日期"),     QStringLiteral("日期2"),    QStringLiteral("上欠金额"), QStringLiteral("本次收款"),
        QStringLiteral("签回人员"), QStringLiteral("签回时间"), QStringLiteral("送货车牌"), QStringLiteral("送货地址"),
        QStringLiteral("收款方式"), QStringLiteral("发货方式"), QStringLiteral("联系电话"), QStringLiteral("开票方式"),
        QStringLiteral("业务员"),   QStringLiteral("订单号码"), QStringLiteral("备注"),
    };
    return columns;
}

// Only a string that is empty after trimming becomes null; " 5 " stays as typed, and values that
// are not strings pass through unchanged.
QVariant blankAsNull(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QVariant();
    return value;
}

// Dates are stored as ISO text: a QDate or QDateTime keeps only its day, a string goes through
// RegisterQuery::parseDate, and a string that does not parse is kept as typed, or null when blank.
QVariant storedDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(Qt::ISODate);
    const QDate parsed = RegisterQuery::parseDate(value.toString());
    return parsed.isValid() ? QVariant(parsed.toString(Qt::ISODate)) : blankAsNull(value);
}

std::optional<double> optionalNumber(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

// An absent amount becomes a null of double type rather than an untyped null.
QVariant storedNumber(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// The note's money from its lines (or its stored total) and its two boxes, rounded as the entry page rounds it.
NoteTotals noteTotals(const QSqlDatabase &db, qint64 psid, const std::optional<double> &linesTotal)
{
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT 上欠金额, 总金额, 本次收款 FROM shd WHERE psid = :id"), {{":id", psid}});
    if (!query.next())
        throw CoreError(QStringLiteral("送货单记录不存在，可能已被删除。"));
    // A given linesTotal wins; with nullopt, as after a money box edit, the stored 总金额 stands for
    // the lines.
    return NoteTotals::of(linesTotal.value_or(Sql::toDouble(query.value(1))), optionalNumber(query.value(0)),
                          optionalNumber(query.value(2)));
}

void writeTotals(const QSqlDatabase &db, qint64 psid, const NoteTotals &totals)
{
    // All five derived header columns are written in one statement, so 累计欠款 and 大写金额 always match
    // the amounts beside them.
    Sql::exec(db,
              QStringLiteral("UPDATE shd SET 上欠金额 = :sq, 总金额 = :total, 本次收款 = :sk, 累计欠款 = :ljqk, "
                             "大写金额 = :words WHERE psid = :id"),
              {{":sq", storedNumber(totals.broughtForward)}, {":total", totals.delivered},
               {":sk", storedNumber(totals.received)}, {":ljqk", totals.accumulated}, {":words", totals.words},
               {":id", psid}});
}

void recomputeHeader(const QSqlDatabase &db, qint64 psid, const QString &number)
{
    // Sums every line stored under the note's number, so after saveLines the total follows the
    // lines as they now are.
    const double linesTotal = Sql::toDouble(
        Sql::scalar(db, QStringLiteral("SELECT SUM(金额) FROM shdsp WHERE 送货单号 = :no"), {{":no", number}}));
    writeTotals(db, psid, noteTotals(db, psid, linesTotal));
}

} // namespace

Register::Register(const QSqlDatabase &db)
    : m_db(db)
{
}

Register::Note Register::note(qint64 psid) const
{
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("SELECT 送货单号, 客户名称, 状态 FROM shd WHERE psid = :id"),
                                {{":id", psid}});
    if (!query.next())
        throw CoreError(QStringLiteral("送货单记录不存在，可能已被删除。"));
    return {psid, query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
}

void Register::setStatus(qint64 psid, const QString &status, const QString &right, const QString &userName,
                         const QDateTime &now)
{
    // The right is checked before the transaction opens, so a refused change reads nothing.
    if (const auto refusal = StatusChangeRights::refusal(StatusChangeRights::Screen::Register, status, right))
        throw CoreError(*refusal);

    TransactionGuard guard(m_db);
    const Note current = note(psid);
    // Quantities follow the old and new status before the row changes, inside the same
    // transaction, so movements and status commit or roll back together.
    NoteQuantities::follow(m_db, current.number, current.status, status);
    // Only signing back records who did it and when, as WorkLog::timestamp of now.
    if (status == NoteStatus::signedBack)
        Sql::exec(m_db,
                  QStringLiteral("UPDATE shd SET 状态 = :zt, 签回人员 = :qhry, 签回时间 = :qhsj WHERE psid = :id"),
                  {{":zt", status}, {":qhry", userName}, {":qhsj", WorkLog::timestamp(now)}, {":id", psid}});
    else
        Sql::exec(m_db, QStringLiteral("UPDATE shd SET 状态 = :zt WHERE psid = :id"), {{":zt", status}, {":id", psid}});
    guard.commit();
}

QString Register::deleteRefusal(qint64 psid) const
{
    // Only an unprinted note may be deleted; any other status gets the refusal text.
    if (note(psid).status == NoteStatus::unprinted)
        return QString();
    return QStringLiteral("请改为未打印状态，才能删除送货单!");
}

void Register::deleteNote(qint64 psid)
{
    TransactionGuard guard(m_db);
    // The refusal is read inside the same transaction as the delete, and a refusal throws before
    // anything is removed.
    const QString refusal = deleteRefusal(psid);
    if (!refusal.isEmpty())
        throw CoreError(refusal);
    const Note current = note(psid);
    Sql::exec(m_db, QStringLiteral("DELETE FROM shd WHERE psid = :id"), {{":id", psid}});
    NoteMarks::forgetDeleted(m_db);
    // Lines hang on the number: keep them while another note still holds it.
    const int sharing = Sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM shd WHERE 送货单号 = :no"),
                                    {{":no", current.number}}).toInt();
    // Example: two notes share number 1001; deleting one leaves sharing at 1, so the lines stay
    // for the other note.
    if (sharing == 0)
        Sql::exec(m_db, QStringLiteral("DELETE FROM shdsp WHERE 送货单号 = :sno"), {{":sno", current.number}});
    guard.commit();
}

bool Register::isHeaderEditable(const QString &column)
{
    return editableHeaderColumns().contains(column);
}

void Register::editHeader(qint64 psid, const QString &column, const QVariant &value)
{
    if (!isHeaderEditable(column))
        throw CoreError(QStringLiteral("此栏不能修改!"));
    TransactionGuard guard(m_db);
    const Note current = note(psid);
    if (current.status != NoteStatus::unprinted)
        throw CoreError(QStringLiteral("送货单不是未打印状态，不能再修改!"));

    // Only 上欠金额 and 本次收款 count as money, and only they trigger a totals rewrite below.
    const bool money = column == QStringLiteral("上欠金额") || column == QStringLiteral("本次收款");
    QVariant stored = blankAsNull(value);
    // 日期2 is stored through storedDate from the raw value, so a blank still becomes null.
    if (column == QStringLiteral("日期2")) {
        stored = storedDate(value);
    } else if (money && stored.typeId() == QMetaType::QString) {
        // Typed money is read as the entry page reads it; what cannot be read is refused, never taken as 0.
        const MoneyText::Reading reading = MoneyText::read(stored.toString());
        if (!reading.ok)
            throw CoreError(reading.message);
        stored = storedNumber(reading.value);
    } else if (money && !stored.isNull()) {
        // A money value that is neither a string nor null is stored as a double.
        stored = stored.toDouble();
    }
    // The column name comes from the fixed list above, never from the user.
    Sql::exec(m_db, QStringLiteral("UPDATE shd SET %1 = :value WHERE psid = :id").arg(column),
              {{":value", stored}, {":id", psid}});
    // The totals keep the stored 总金额 and take the new box values, so 累计欠款 and 大写金额 follow the
    // edit.
    if (money)
        writeTotals(m_db, psid, noteTotals(m_db, psid, std::nullopt));
    guard.commit();
}

QString Register::lineRefusal(qint64 psid, LineAction action) const
{
    // Empty for an unprinted note; otherwise the message for the attempted action.
    if (note(psid).status == NoteStatus::unprinted)
        return QString();
    switch (action) {
    case LineAction::Add:
        return QStringLiteral("请修改为未打印状态，再增加商品!");
    case LineAction::Edit:
        return QStringLiteral("请修改为未打印状态，再进行修改!");
    case LineAction::Delete:
        return QStringLiteral("请修改为未打印状态，再删除商品!");
    }
    // Reached only for a value outside the three actions.
    return QString();
}

void Register::deleteLine(qint64 psid, qint64 spid)
{
    TransactionGuard guard(m_db);
    const QString refusal = lineRefusal(psid, LineAction::Delete);
    if (!refusal.isEmpty())
        throw CoreError(refusal);
    // Matching the number as well means a spid belonging to another note deletes nothing.
    Sql::exec(m_db, QStringLiteral("DELETE FROM shdsp WHERE spid = :spid AND 送货单号 = :no"),
              {{":spid", spid}, {":no", note(psid).number}});
    guard.commit();
}

qint64 Register::nextLineId(const QSqlDatabase &db)
{
    // The largest line id in shdsp plus one, or 1 on an empty table; each call reads the table
    // afresh.
    return Sql::scalar(db, QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM shdsp")).toLongLong();
}

// Writes nothing: the screen fills these values and passes the line without a spid to saveLines,
// where writeLines inserts it.
Register::Line Register::newLine(qint64 psid) const
{
    const Note current = note(psid);
    Line line;
    line.values.insert(QStringLiteral("id"), nextLineId(m_db));
    line.values.insert(QStringLiteral("送货单号"), current.number);
    line.values.insert(QStringLiteral("客户名称"), current.customer);
    return line;
}

void Register::writeLines(const QSqlDatabase &db, const Note &note, const QList<Line> &lines)
{
    // A line with a null spid is inserted, taking the note's customer and a new id when those keys
    // are missing; a line with a spid updates only its allowed columns, and one with none of them
    // is skipped.
    for (const Line &line : lines) {
        QStringList columns;
        QList<QVariant> values;
        for (auto it = line.values.cbegin(); it != line.values.cend(); ++it) {
            if (!lineColumns().contains(it.key()))
                continue;
            columns << it.key();
            values << blankAsNull(it.value());
        }
        if (line.spid.isNull()) {
            if (!columns.contains(QStringLiteral("客户名称"))) {
                columns << QStringLiteral("客户名称");
                values << note.customer;
            }
            if (!columns.contains(QStringLiteral("id"))) {
                columns << QStringLiteral("id");
                values << nextLineId(db);
            }
            // Values are bound as :v0, :v1 and so on, so no typed text enters the SQL; column
            // names come only from lineColumns.
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral(":v%1").arg(i);
            QSqlQuery insert = Sql::prepare(db,
                QStringLiteral("INSERT INTO shdsp (送货单号, %1) VALUES (:no, %2)")
                    .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            insert.bindValue(QStringLiteral(":no"), note.number);
            for (int i = 0; i < values.size(); ++i)
                insert.bindValue(marks.at(i), values.at(i));
            Sql::execPrepared(insert);
        } else if (!columns.isEmpty()) {
            QStringList sets;
            for (int i = 0; i < columns.size(); ++i)
                sets << QStringLiteral("%1 = :v%2").arg(columns.at(i)).arg(i);
            QSqlQuery update = Sql::prepare(db,
                QStringLiteral("UPDATE shdsp SET %1 WHERE spid = :spid AND 送货单号 = :no")
                    .arg(sets.join(QStringLiteral(", "))));
            for (int i = 0; i < values.size(); ++i)
                update.bindValue(QStringLiteral(":v%1").arg(i), values.at(i));
            update.bindValue(QStringLiteral(":spid"), line.spid);
            update.bindValue(QStringLiteral(":no"), note.number);
            Sql::execPrepared(update);
        }
    }
}

void Register::saveLines(qint64 psid, const QList<Line> &lines)
{
    TransactionGuard guard(m_db);
    const Note current = note(psid);
    if (current.status != NoteStatus::unprinted)
        throw CoreError(QStringLiteral("请修改为未打印状态，再进行修改!"));
    writeLines(m_db, current, lines);
    // Totals are recomputed from every stored line of the note after the write, inside the same
    // transaction.
    recomputeHeader(m_db, psid, current.number);
    guard.commit();
}

int Register::markAll(const RegisterFilter &filter, const QString &desk)
{
    BoundSql insert = RegisterQuery::where(filter, m_db);
    // Marks every note the filter selects for this desk, skipping ones already marked; example:
    // five notes match and two are marked, so three rows go in and 3 is returned.
    insert.sql = QStringLiteral("INSERT INTO shd_mark (desk, psid) SELECT :mdesk, psid FROM shd WHERE (%1) "
                                "AND NOT EXISTS (SELECT 1 FROM shd_mark m WHERE m.desk = :mdesk2 AND m.psid = shd.psid)")
                     .arg(insert.sql);
    // The same desk key is bound under two names because each placeholder appears once in the
    // statement.
    insert.bind(QStringLiteral(":mdesk"), DeskSchema::storedKey(desk));
    insert.bind(QStringLiteral(":mdesk2"), DeskSchema::storedKey(desk));
    TransactionGuard guard(m_db);
    QSqlQuery query = RegisterQuery::run(m_db, insert);
    const int marked = query.numRowsAffected();
    guard.commit();
    return marked;
}

void Register::clearMarks(const QString &desk)
{
    NoteMarks::clear(m_db, desk);
}

int Register::copyToWorkingLines(qint64 psid, const QString &customerName, const QString &desk)
{
    // A blank customer name is refused before any transaction opens.
    if (customerName.trimmed().isEmpty())
        throw CoreError(QStringLiteral("请先在打印送货单页面选择客户!"));
    TransactionGuard guard(m_db);
    const Note source = note(psid);
    // The working lines go by name: with two customers of that name they would be both customers' lines.
    const QVariant owner = Sql::scalar(m_db, QStringLiteral("SELECT MIN(psid) FROM cust WHERE 客户名称 = :ckh"),
                                       {{":ckh", customerName}});
    // When no customer has that name, the shared-name check is skipped and the inserted psid comes
    // out null from the subquery.
    if (!owner.isNull()) {
        const QString shared = CustomerNames::sharedNameRefusal(m_db, owner.toInt());
        if (!shared.isEmpty())
            throw CoreError(shared);
    }
    const WorkingLines::Owner lines(customerName, QVariant(), desk);
    // The desk's existing working lines for that name are removed first, so the copy replaces them
    // rather than adding to them.
    WorkingLines::removeAll(m_db, lines);
    // New ids, handed out in the note's line order, keep that order and never meet another customer's lines.
    // The copy is tied to no sales order or goods receipt: those links stay behind.
    static const QString columns = [] {
        QStringList names = LineColumns::valueNames();
        for (const QString &reference : LineColumns::orderReferences())
            names.removeAll(reference);
        return LineColumns::joined(names << QStringLiteral("选择"));
    }();
    QSqlQuery insert = Sql::exec(m_db,
        QStringLiteral("INSERT INTO cust_sp (psid, 客户名称, desk, %1) "
                       "SELECT (SELECT MIN(c.psid) FROM cust c WHERE c.客户名称 = :ckh2), :ckh3, :desk, %1 "
                       "FROM shdsp WHERE 送货单号 = :dno ORDER BY id, spid").arg(columns),
        {{":ckh2", customerName}, {":ckh3", customerName}, {":desk", lines.desk}, {":dno", source.number}});
    // The count of lines copied; zero when the note has no lines, which still leaves the working
    // lines cleared.
    const int copied = insert.numRowsAffected();
    guard.commit();
    return copied;
}

bool Register::postForPrint(qint64 psid)
{
    TransactionGuard guard(m_db);
    const Note current = note(psid);
    // Any note that is not unprinted returns false with nothing changed; otherwise quantities are
    // taken out by number and the status becomes printed in one transaction.
    if (current.status != NoteStatus::unprinted)
        return false;
    NoteQuantities::takeOut(m_db, current.number);
    Sql::exec(m_db, QStringLiteral("UPDATE shd SET 状态 = :zt WHERE psid = :id"),
              {{":zt", NoteStatus::printed}, {":id", psid}});
    guard.commit();
    return true;
}
