/*
 * Runs one batch action over the notes this desk has marked in shd. apply first writes the
 * screen's pending ticks, checks the right when the choice is a status, and then either prints
 * note by note or runs a status change or a delete inside one transaction; this desk's marks are
 * cleared in every case. Every statement picks its notes through NoteMarks::markedCondition() with
 * :mdesk bound to m_desk, so the stored desk key set at construction is the state all steps share.
 * For a status change, NoteQuantities follows each note's old and new status before 状态 is
 * overwritten.
 */
#include "core/delivery/BatchProcessing.h"

#include "core/common/WorkLog.h"
#include "core/db/DeskSchema.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/NoteMarks.h"
#include "core/delivery/NoteQuantities.h"
#include "core/delivery/NoteStatus.h"
#include "core/delivery/Register.h"
#include "core/delivery/RegisterQuery.h"
#include "core/delivery/StatusChangeRights.h"

// The desk is kept in its stored form because every marked-notes statement binds it as :mdesk.
BatchProcessing::BatchProcessing(const QSqlDatabase &db, const QString &desk)
    : m_db(db), m_desk(DeskSchema::storedKey(desk))
{
}

QStringList BatchProcessing::choiceTexts()
{
    // The first seven captions are the statuses in Choice order, so statusOf can index them; 删除
    // and 批量打印 sit at Delete (7) and Print (8).
    return {NoteStatus::unprinted, NoteStatus::printed, NoteStatus::signedBack, NoteStatus::paid,
            NoteStatus::posted,    NoteStatus::voided,  NoteStatus::outsourced, QStringLiteral("删除"),
            QStringLiteral("批量打印")};
}

QString BatchProcessing::statusOf(Choice choice)
{
    const int index = static_cast<int>(choice);
    // Example: Choice::Paid is index 3 and gives NoteStatus::paid; Delete (7) and Print (8) give
    // an empty string, which apply reads as no status and so no rights check.
    return index < 7 ? choiceTexts().at(index) : QString();
}

BoundSql BatchProcessing::list(const QString &text)
{
    BoundSql query;
    const QString trimmed = text.trimmed();
    // Text of only spaces counts as empty and lists the whole table.
    if (trimmed.isEmpty()) {
        query.sql = QStringLiteral("SELECT * FROM shd");
        query.orderBy = QStringLiteral("送货单号 DESC, psid DESC");
        return query;
    }
    query.sql = QStringLiteral("SELECT * FROM shd WHERE (状态 LIKE :bh) OR (日期 LIKE :mc) OR (客户名称 LIKE :khmc) "
                               "OR (送货单号 LIKE :dh) OR (收款方式 LIKE :sk) OR (发货方式 LIKE :fh)");
    query.orderBy = QStringLiteral("送货单号, psid");
    // Example: " 张 " is trimmed and becomes "%张%", bound once under each of the six names the
    // statement uses.
    const QString pattern = QLatin1Char('%') + trimmed + QLatin1Char('%');
    for (const char *name : {":bh", ":mc", ":khmc", ":dh", ":sk", ":fh"})
        query.bind(QLatin1String(name), pattern);
    return query;
}

int BatchProcessing::markAll(const QString &text)
{
    RegisterFilter filter;
    filter.freeText = text;
    // Only the free-text part of the filter is set; Register::markAll decides which notes match,
    // marks them for this desk and returns its count.
    return Register(m_db).markAll(filter, m_desk);
}

void BatchProcessing::clearMarks()
{
    Register(m_db).clearMarks(m_desk);
}

BatchProcessing::Result BatchProcessing::apply(Choice choice, const QHash<qint64, bool> &pendingMarks,
                                               const QString &right, const QString &userName,
                                               const std::function<void(qint64)> &printNote, const QDateTime &now)
{
    Result result;
    // The ticks are written first, so the marked set read below holds the user's latest ticks,
    // even when the action is then refused.
    NoteMarks::set(m_db, m_desk, pendingMarks);

    const QString status = statusOf(choice);
    // Only the seven status choices are checked against the right; delete and print carry no
    // status and are not checked here.
    if (!status.isEmpty()) {
        if (const auto refusal = StatusChangeRights::refusal(StatusChangeRights::Screen::Batch, status, right))
            result.refusal = *refusal;
    }

    if (result.refusal.isEmpty()) {
        if (choice == Choice::Print) {
            result.notes = print(printNote);
        } else {
            // The action and the clearing of marks share one transaction, committed only after
            // both; the early return skips the second clearMarks below.
            TransactionGuard guard(m_db);
            result.notes = choice == Choice::Delete ? deleteUnprinted() : setStatus(status, userName, now);
            clearMarks();
            guard.commit();
            return result;
        }
    }
    // Reached after a refusal or after printing; printing committed each note on its own, so the
    // marks are cleared here outside any transaction.
    clearMarks();
    return result;
}

int BatchProcessing::setStatus(const QString &status, const QString &userName, const QDateTime &now)
{
    // Each marked note is read in number order, so NoteQuantities::follow still sees its old 状态
    // next to the new one before the UPDATE below replaces it.
    QSqlQuery notes = Sql::exec(m_db, QStringLiteral("SELECT 送货单号, 状态 FROM shd WHERE %1 ORDER BY 送货单号, psid").arg(NoteMarks::markedCondition()),
                                {{":mdesk", m_desk}});
    while (notes.next())
        NoteQuantities::follow(m_db, notes.value(0).toString(), notes.value(1).toString(), status);

    QSqlQuery update;
    // Signing back also records who and when; paid sets 已收金额 to 总金额 and clears 欠款金额; any other
    // status rewrites only 状态.
    if (status == NoteStatus::signedBack)
        update = Sql::exec(m_db,
                           QStringLiteral("UPDATE shd SET 状态 = :zt, 签回人员 = :qhry, 签回时间 = :qhsj WHERE %1").arg(NoteMarks::markedCondition()),
                           {{":zt", status}, {":qhry", userName}, {":qhsj", WorkLog::timestamp(now)}, {":mdesk", m_desk}});
    else if (status == NoteStatus::paid)
        update = Sql::exec(m_db,
                           QStringLiteral("UPDATE shd SET 状态 = :zt, 已收金额 = 总金额, 欠款金额 = NULL WHERE %1").arg(NoteMarks::markedCondition()),
                           {{":zt", status}, {":mdesk", m_desk}});
    else
        update = Sql::exec(m_db, QStringLiteral("UPDATE shd SET 状态 = :zt WHERE %1").arg(NoteMarks::markedCondition()),
                           {{":zt", status}, {":mdesk", m_desk}});
    // The count of shd rows updated is what apply reports as notes changed.
    return update.numRowsAffected();
}

int BatchProcessing::deleteUnprinted()
{
    QStringList numbers;
    // Only marked notes still unprinted are deleted; marked notes of any other status stay. Their
    // numbers are gathered first because the lines are removed by number after the headers are
    // gone.
    QSqlQuery notes = Sql::exec(m_db, QStringLiteral("SELECT DISTINCT 送货单号 FROM shd WHERE %1 AND 状态 = :wdy").arg(NoteMarks::markedCondition()),
                                {{":wdy", NoteStatus::unprinted}, {":mdesk", m_desk}});
    while (notes.next())
        numbers << notes.value(0).toString();

    QSqlQuery removed = Sql::exec(m_db, QStringLiteral("DELETE FROM shd WHERE %1 AND 状态 = :wdy").arg(NoteMarks::markedCondition()),
                                  {{":wdy", NoteStatus::unprinted}, {":mdesk", m_desk}});
    const int deleted = removed.numRowsAffected();
    // Another desk's tick on a deleted note must not pass to a later note of the same key.
    NoteMarks::forgetDeleted(m_db);
    // Lines hang on the number: a note left with the same number keeps them.
    QSqlQuery lines = Sql::prepare(m_db,
        QStringLiteral("DELETE FROM shdsp WHERE 送货单号 = :no AND NOT EXISTS (SELECT 1 FROM shd WHERE 送货单号 = :no2)"));
    // Example: two shd rows share number 100 and only one was deleted; NOT EXISTS finds the other,
    // so the lines under 100 stay.
    for (const QString &number : numbers) {
        lines.bindValue(QStringLiteral(":no"), number);
        lines.bindValue(QStringLiteral(":no2"), number);
        Sql::execPrepared(lines);
    }
    return deleted;
}

int BatchProcessing::print(const std::function<void(qint64)> &printNote)
{
    // Without a template to print on, nothing is printed and nothing is posted.
    if (!printNote)
        return 0;
    // All psids are read before printing starts, so the marked query is finished before each note
    // opens its own transaction.
    QList<qint64> notes;
    QSqlQuery marked = Sql::exec(m_db, QStringLiteral("SELECT psid FROM shd WHERE %1 ORDER BY 送货单号, psid")
                                           .arg(NoteMarks::markedCondition()),
                                 {{":mdesk", m_desk}});
    while (marked.next())
        notes << marked.value(0).toLongLong();

    Register notesRegister(m_db);
    // Each note gets its own transaction around posting and printing; if printNote throws, commit
    // is not reached and the loop ends there.
    for (qint64 psid : notes) {
        // A note is posted exactly when its print went out.
        TransactionGuard guard(m_db);
        notesRegister.postForPrint(psid);
        printNote(psid);
        guard.commit();
    }
    // The count is of the marked notes found, which on a normal return are all printed.
    return notes.size();
}
