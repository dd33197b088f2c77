/*
 * Keeps four summary tables in a SQLite database in step with the notes (shd) and their lines
 * (shdsp) through triggers. It can also rebuild those tables or check them. The month and total
 * tables hold, per group kind (the note's 客户名称, 送货车牌 or 业务员), a note count, sums of 数量 and 金额, and
 * counts of non-null values. The product and name tables hold the same per customer, line name and
 * month. Each trigger adds or subtracts one row's share through upserts, then deletes rows whose
 * count fell to zero. add() creates everything and refills from the lines, and differences()
 * recomputes and lists mismatches. Other drivers are skipped.
 */
#include "core/db/SummaryTotals.h"

#include "core/db/Dialect.h"
#include "core/db/Sql.h"
#include "core/delivery/NoteStatus.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace SummaryTotals {

namespace {

// Key columns of the month table. The first three form the total table's key, which sums away the
// month.
const QStringList kindKeys = {QStringLiteral("分组"), QStringLiteral("空值"), QStringLiteral("分组值"), QStringLiteral("月份")};
// The two counts of non-null 数量 and 金额 let a sum of zeros be told from a sum of no values.
const QStringList kindValues = {QStringLiteral("单数"), QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("数量个数"),
                                QStringLiteral("金额个数")};
const QStringList productKeys = {QStringLiteral("客户空值"), QStringLiteral("客户名称"), QStringLiteral("名称空值"),
                                 QStringLiteral("名称"), QStringLiteral("月份")};
// The name table's key: the product key without the customer, so its rows sum over all customers.
const QStringList nameKeys = {QStringLiteral("名称空值"), QStringLiteral("名称"), QStringLiteral("月份")};
const QStringList productValues = {QStringLiteral("行数"), QStringLiteral("数量"), QStringLiteral("金额"),
                                   QStringLiteral("数量个数"), QStringLiteral("金额个数")};

// A note whose 状态 is NULL also fails this test, because the comparison yields NULL.
QString counted(const QString &note)
{
    // The fixed status text, never user input.
    return QStringLiteral("%1.状态 <> '%2'").arg(note, NoteStatus::voided);
}

QString kindValue(const QString &note)
{
    // k 1 picks the customer and k 2 the vehicle; any other k picks the salesman. These numbers
    // must equal int(kind) as written by derivedMonths, or the triggers and the rebuild would fill
    // different groups.
    return QStringLiteral("CASE kinds.k WHEN 1 THEN %1.客户名称 WHEN 2 THEN %1.送货车牌 ELSE %1.业务员 END").arg(note);
}

// Cross-joined with a note, this gives three rows per note, one per group kind.
const QString kindsFrom = QStringLiteral("(SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3) AS kinds");

// Adds (sign 1) or takes away (sign -1) the rows of select, whose columns bear the table's names,
// summed per key first so no key is written twice by one statement.
QString upsert(const QString &table, const QStringList &keys, const QStringList &values, const QString &select, int sign)
{
    // For values [数量] with sign -1, the select yields "-1 * SUM(s.数量)" and the update "数量 =
    // table.数量 + excluded.数量". A subtraction is thus an upsert of a negative amount.
    QStringList sums;
    QStringList updates;
    for (const QString &v : values) {
        sums << QStringLiteral("%1 * SUM(s.%2)").arg(sign).arg(v);
        updates << QStringLiteral("%2 = %1.%2 + excluded.%2").arg(table, v);
    }
    QStringList sourceKeys;
    for (const QString &k : keys)
        sourceKeys << QStringLiteral("s.") + k;
    // SQLite needs a WHERE before ON CONFLICT in INSERT … SELECT to parse the upsert, hence "WHERE
    // 1 = 1". The closing semicolon lets several of these statements be concatenated into one
    // trigger body.
    return QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %5 FROM (%6) AS s WHERE 1 = 1 GROUP BY %4 "
                          "ON CONFLICT (%2) DO UPDATE SET %7;")
        .arg(table, keys.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
             sourceKeys.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), select,
             updates.join(QStringLiteral(", ")));
}

// The rows of one note (new or old) for the three kinds, with the sums of its lines.
QString noteKinds(const QString &note)
{
    // A voided note yields no rows. A note without lines still counts as one note, with sums 0 and
    // value counts 0.
    return QStringLiteral("SELECT kinds.k AS 分组, (%2) IS NULL AS 空值, COALESCE(%2, '') AS 分组值, %3 AS 月份, 1 AS 单数, "
                          "COALESCE(t.q, 0) AS 数量, COALESCE(t.a, 0) AS 金额, t.qn AS 数量个数, t.an AS 金额个数 "
                          "FROM %4, (SELECT SUM(数量) AS q, SUM(金额) AS a, COUNT(数量) AS qn, COUNT(金额) AS an "
                          "FROM shdsp WHERE 送货单号 = %1.送货单号) AS t WHERE %5")
        .arg(note, kindValue(note), monthOf(note + QStringLiteral(".日期2")), kindsFrom, counted(note));
}

// The rows of one line (new or old) for the three kinds of every counted note bearing its number.
QString lineKinds(const QString &line)
{
    // 单数 is 0 because a line never adds a note. The line reaches a group only through a counted
    // note h with its number, so a line without its note adds nothing.
    return QStringLiteral("SELECT kinds.k AS 分组, (%2) IS NULL AS 空值, COALESCE(%2, '') AS 分组值, %3 AS 月份, 0 AS 单数, "
                          "COALESCE(%1.数量, 0) AS 数量, COALESCE(%1.金额, 0) AS 金额, (%1.数量 IS NOT NULL) AS 数量个数, "
                          "(%1.金额 IS NOT NULL) AS 金额个数 FROM shd h, %4 WHERE h.送货单号 = %1.送货单号 AND %5")
        .arg(line, kindValue(QStringLiteral("h")), monthOf(QStringLiteral("h.日期2")), kindsFrom,
             counted(QStringLiteral("h")));
}

QString productColumns(const QString &note, const QString &name)
{
    // Each row counts as one 行数, and a NULL name stays apart from '' through the 名称空值 flag.
    return QStringLiteral("%1.客户名称 IS NULL AS 客户空值, COALESCE(%1.客户名称, '') AS 客户名称, %2 IS NULL AS 名称空值, "
                          "COALESCE(%2, '') AS 名称, %3 AS 月份, 1 AS 行数")
        .arg(note, name, monthOf(note + QStringLiteral(".日期2")));
}

QString lineValues(const QString &line)
{
    return QStringLiteral("COALESCE(%1.数量, 0) AS 数量, COALESCE(%1.金额, 0) AS 金额, (%1.数量 IS NOT NULL) AS 数量个数, "
                          "(%1.金额 IS NOT NULL) AS 金额个数")
        .arg(line);
}

// A note's product rows: one per line, or one without a name when it has none.
QString noteProducts(const QString &note)
{
    // A note without lines still gets one nameless row with zero sums, so its customer shows in
    // the product summary.
    return QStringLiteral("SELECT %1, %2 FROM shdsp x WHERE x.送货单号 = %3.送货单号 AND %4 UNION ALL "
                          "SELECT %5, 0, 0, 0, 0 WHERE %4 AND NOT EXISTS (SELECT 1 FROM shdsp WHERE 送货单号 = %3.送货单号)")
        .arg(productColumns(note, QStringLiteral("x.名称")), lineValues(QStringLiteral("x")), note, counted(note),
             productColumns(note, QStringLiteral("NULL")));
}

QString lineProducts(const QString &line)
{
    return QStringLiteral("SELECT %1, %2 FROM shd h WHERE h.送货单号 = %3.送货单号 AND %4")
        .arg(productColumns(QStringLiteral("h"), line + QStringLiteral(".名称")), lineValues(line), line,
             counted(QStringLiteral("h")));
}

// The nameless rows of the counted notes numbered number, when condition holds.
QString linelessProducts(const QString &number, const QString &condition)
{
    // Line triggers use this placeholder to remove it when a note gains its first line (sign -1)
    // and to restore it when its last line goes (sign 1).
    return QStringLiteral("SELECT %1, 0 AS 数量, 0 AS 金额, 0 AS 数量个数, 0 AS 金额个数 FROM shd h "
                          "WHERE h.送货单号 = %2 AND %3 AND %4")
        .arg(productColumns(QStringLiteral("h"), QStringLiteral("NULL")), number, counted(QStringLiteral("h")), condition);
}

QString kindUpserts(const QString &select, int sign)
{
    // One select feeds both tables. The total table keys on the first three columns, so the months
    // of a group add into one row.
    return upsert(monthTable, kindKeys, kindValues, select, sign)
           + upsert(totalTable, kindKeys.mid(0, 3), kindValues, select, sign);
}

QString productUpsert(const QString &select, int sign)
{
    // The name table keys on name and month only, so rows of different customers add into one.
    return upsert(productTable, productKeys, productValues, select, sign)
           + upsert(nameTable, nameKeys, productValues, select, sign);
}

// Groups left without notes (or product rows without joined rows) go, so every row is one the
// summaries show.
const QString cleanUp = QStringLiteral("DELETE FROM %1 WHERE 单数 <= 0; DELETE FROM %2 WHERE 单数 <= 0; "
                                       "DELETE FROM %3 WHERE 行数 <= 0; DELETE FROM %4 WHERE 行数 <= 0;")
                            .arg(monthTable, totalTable, productTable, nameTable);

void createTables(const QSqlDatabase &db)
{
    const QString kindColumns = QStringLiteral("单数 INTEGER NOT NULL, 数量 REAL NOT NULL, 金额 REAL NOT NULL, "
                                               "数量个数 INTEGER NOT NULL, 金额个数 INTEGER NOT NULL");
    // NULL and '' values are stored as '' and told apart by the 空值 flag, so they form two groups
    // instead of one.
    Sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (分组 INTEGER NOT NULL, 空值 INTEGER NOT NULL, "
                                 "分组值 TEXT NOT NULL, 月份 TEXT NOT NULL, %2, PRIMARY KEY (分组, 空值, 分组值, 月份)) WITHOUT ROWID")
                      .arg(monthTable, kindColumns));
    Sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (分组 INTEGER NOT NULL, 空值 INTEGER NOT NULL, "
                                 "分组值 TEXT NOT NULL, %2, PRIMARY KEY (分组, 空值, 分组值)) WITHOUT ROWID")
                      .arg(totalTable, kindColumns));
    Sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (客户空值 INTEGER NOT NULL, 客户名称 TEXT NOT NULL, "
                                 "名称空值 INTEGER NOT NULL, 名称 TEXT NOT NULL, 月份 TEXT NOT NULL, 行数 INTEGER NOT NULL, "
                                 "数量 REAL NOT NULL, 金额 REAL NOT NULL, 数量个数 INTEGER NOT NULL, 金额个数 INTEGER NOT NULL, "
                                 "PRIMARY KEY (客户空值, 客户名称, 名称空值, 名称, 月份)) WITHOUT ROWID")
                      .arg(productTable));
    Sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (名称空值 INTEGER NOT NULL, 名称 TEXT NOT NULL, "
                                 "月份 TEXT NOT NULL, 行数 INTEGER NOT NULL, 数量 REAL NOT NULL, 金额 REAL NOT NULL, "
                                 "数量个数 INTEGER NOT NULL, 金额个数 INTEGER NOT NULL, PRIMARY KEY (名称空值, 名称, 月份)) WITHOUT ROWID")
                      .arg(nameTable));
    // Emptied rows are found through these without reading the tables.
    Sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_empty ON %1 (名称空值) WHERE 行数 <= 0").arg(nameTable));
    // Partial indexes hold only the rows whose count fell to zero, which is what cleanUp deletes.
    Sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_empty ON %1 (分组) WHERE 单数 <= 0").arg(monthTable));
    Sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_empty ON %1 (分组) WHERE 单数 <= 0").arg(totalTable));
    Sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_empty ON %1 (客户空值) WHERE 行数 <= 0").arg(productTable));
}

// SQLite runs row triggers after each row, so "no other line" tells the first line of a note.
QString noOtherLine(const QString &number, const QString &except)
{
    // except leaves out the row itself: in an insert trigger the new line already exists, so the
    // check passes only when no line other than new.spid has this number.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM shdsp o WHERE o.送货单号 = %1%2)")
        .arg(number, except.isEmpty() ? QString() : QStringLiteral(" AND o.spid <> ") + except);
}

// Every trigger name starts with this. skipLinesBeforeTheirNote drops the line insert trigger by
// this name.
const QString triggerPrefix = QStringLiteral("summary_totals");

// A line stored before its note (posting stores a note's lines first) counts nowhere yet: the note's
// own trigger takes all its lines at once. The WHEN only spares the body, which would find no note.
void createLineInsertTrigger(const QSqlDatabase &db)
{
    const QString prefix = triggerPrefix;
    // Adds the line to its note's groups and products. If it is the note's only line, the nameless
    // placeholder row is taken away.
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_line_insert AFTER INSERT ON shdsp "
                                 "WHEN EXISTS (SELECT 1 FROM shd WHERE 送货单号 = new.送货单号) BEGIN %2 %3 %4 %5 END")
                      .arg(prefix, kindUpserts(lineKinds(QStringLiteral("new")), 1),
                           productUpsert(lineProducts(QStringLiteral("new")), 1),
                           productUpsert(linelessProducts(QStringLiteral("new.送货单号"),
                                                          noOtherLine(QStringLiteral("new.送货单号"), QStringLiteral("new.spid"))),
                                         -1),
                           cleanUp));
}

void createTriggers(const QSqlDatabase &db)
{
    const QString prefix = triggerPrefix;
    // Only adds, so no count can fall to zero and no cleanUp is needed.
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_note_insert AFTER INSERT ON shd BEGIN %2 %3 END")
                      .arg(prefix, kindUpserts(noteKinds(QStringLiteral("new")), 1),
                           productUpsert(noteProducts(QStringLiteral("new")), 1)));
    // The note's lines are summed from shdsp by number. They are subtracted with the note as long
    // as they still exist.
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_note_delete AFTER DELETE ON shd BEGIN %2 %3 %4 END")
                      .arg(prefix, kindUpserts(noteKinds(QStringLiteral("old")), -1),
                           productUpsert(noteProducts(QStringLiteral("old")), -1), cleanUp));
    // Moving between two counted statuses changes nothing, so most status changes cost nothing here.
    const QString noteChanged = QStringLiteral(
        "old.送货单号 IS NOT new.送货单号 OR old.客户名称 IS NOT new.客户名称 OR old.送货车牌 IS NOT new.送货车牌 OR "
        "old.业务员 IS NOT new.业务员 OR old.日期2 IS NOT new.日期2 OR (%1) IS NOT (%2)")
                                    .arg(counted(QStringLiteral("old")), counted(QStringLiteral("new")));
    // Subtracts the whole old note and adds the whole new one, then clears rows left empty.
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_note_update AFTER UPDATE OF 送货单号, 客户名称, 送货车牌, "
                                 "业务员, 日期2, 状态 ON shd WHEN %2 BEGIN %3 %4 %5 %6 %7 END")
                      .arg(prefix, noteChanged, kindUpserts(noteKinds(QStringLiteral("old")), -1),
                           productUpsert(noteProducts(QStringLiteral("old")), -1),
                           kindUpserts(noteKinds(QStringLiteral("new")), 1),
                           productUpsert(noteProducts(QStringLiteral("new")), 1), cleanUp));

    createLineInsertTrigger(db);
    // Whether lines go before or after their note, each is subtracted once. Once the note is gone,
    // lineKinds and lineProducts find no note to join.
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_line_delete AFTER DELETE ON shdsp BEGIN %2 %3 %4 %5 END")
                      .arg(prefix, kindUpserts(lineKinds(QStringLiteral("old")), -1),
                           productUpsert(lineProducts(QStringLiteral("old")), -1),
                           productUpsert(linelessProducts(QStringLiteral("old.送货单号"), noOtherLine(QStringLiteral("old.送货单号"), {})), 1),
                           cleanUp));
    const QString moved = QStringLiteral("old.送货单号 IS NOT new.送货单号");
    const QString lineChanged = moved + QStringLiteral(" OR old.名称 IS NOT new.名称 OR old.数量 IS NOT new.数量 OR "
                                                       "old.金额 IS NOT new.金额");
    // The placeholder is handled only when the line moved to another note. The old note gets it
    // back if it has no lines left, and the new note loses it unless it had other lines.
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_line_update AFTER UPDATE OF 送货单号, 名称, 数量, 金额 ON shdsp "
                                 "WHEN %2 BEGIN %3 %4 %5 %6 %7 %8 %9 END")
                      .arg(prefix, lineChanged, kindUpserts(lineKinds(QStringLiteral("old")), -1),
                           productUpsert(lineProducts(QStringLiteral("old")), -1),
                           productUpsert(linelessProducts(QStringLiteral("old.送货单号"),
                                                          moved + QStringLiteral(" AND ") + noOtherLine(QStringLiteral("old.送货单号"), {})),
                                         1),
                           kindUpserts(lineKinds(QStringLiteral("new")), 1),
                           productUpsert(lineProducts(QStringLiteral("new")), 1),
                           productUpsert(linelessProducts(QStringLiteral("new.送货单号"),
                                                          moved + QStringLiteral(" AND ")
                                                              + noOtherLine(QStringLiteral("new.送货单号"), QStringLiteral("new.spid"))),
                                         -1),
                           cleanUp));
}

// An empty condition adds nothing. Otherwise the condition is ANDed in parentheses.
QString extra(const QString &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(condition);
}

using Values = QList<double>;

// Rows of a query as key (its first keyCount columns) → the values after them.
QHash<QString, Values> keyed(QSqlQuery &query, int keyCount)
{
    // The key is the first keyCount columns joined by '|'. For a total row of customer group "A"
    // this gives "1|0|A".
    QHash<QString, Values> rows;
    const int width = query.record().count();
    while (query.next()) {
        QStringList key;
        for (int i = 0; i < keyCount; ++i)
            key << query.value(i).toString();
        Values values;
        for (int i = keyCount; i < width; ++i)
            values << query.value(i).toDouble();
        rows.insert(key.join(u'|'), values);
    }
    return rows;
}

// Values count as equal when they differ by at most 1e-6 of the derived value, and never less than
// 1e-6. A derived 1000 and a kept 1000.0005 are equal. Only the first differing value of a key is
// reported.
void compare(const QString &what, const QHash<QString, Values> &kept, const QHash<QString, Values> &derived,
             QStringList &found)
{
    for (auto it = derived.cbegin(); it != derived.cend(); ++it) {
        const auto k = kept.constFind(it.key());
        if (k == kept.cend()) {
            found << QStringLiteral("%1 %2: missing").arg(what, it.key());
            continue;
        }
        for (int i = 0; i < it.value().size(); ++i) {
            if (std::abs(k.value().value(i) - it.value().at(i)) > 1e-6 * std::max(1.0, std::abs(it.value().at(i)))) {
                found << QStringLiteral("%1 %2: value %3 kept as %4, lines give %5")
                             .arg(what, it.key()).arg(i).arg(k.value().value(i)).arg(it.value().at(i));
                break;
            }
        }
    }
    // Catches kept rows that no derived group has, such as an emptied row that was not deleted.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (!derived.contains(it.key()))
            found << QStringLiteral("%1 %2: kept, but no such group").arg(what, it.key());
    }
}

} // namespace

QString column(Kind kind)
{
    switch (kind) {
    case Kind::Customer:
        return QStringLiteral("客户名称");
    case Kind::Vehicle:
        return QStringLiteral("送货车牌");
    case Kind::Salesman:
        return QStringLiteral("业务员");
    }
    return {};
}

// A NULL date gives the month ''.
QString monthOf(const QString &dateColumn)
{
    // 日期2 is ISO text, so the month comes with its leading zero and labels sort in time order.
    return QStringLiteral("COALESCE(substr(%1, 1, 4) || '/' || substr(%1, 6, 2), '')").arg(dateColumn);
}

QString derivedMonths(Kind kind, const QString &condition)
{
    const QString value = QStringLiteral("h.") + column(kind);
    // The LEFT JOIN keeps notes without lines. COUNT(DISTINCT h.psid) counts each note once
    // despite one joined row per line.
    return QStringLiteral("SELECT %1 AS 分组, %2 IS NULL AS 空值, COALESCE(%2, '') AS 分组值, %3 AS 月份, "
                          "COUNT(DISTINCT h.psid) AS 单数, COALESCE(SUM(l.数量), 0) AS 数量, COALESCE(SUM(l.金额), 0) AS 金额, "
                          "COUNT(l.数量) AS 数量个数, COUNT(l.金额) AS 金额个数 "
                          "FROM shd h LEFT JOIN shdsp l ON l.送货单号 = h.送货单号 WHERE %4%5 GROUP BY %2 IS NULL, COALESCE(%2, ''), %3")
        .arg(int(kind))
        .arg(value, monthOf(QStringLiteral("h.日期2")), counted(QStringLiteral("h")), extra(condition));
}

QString derivedProducts(const QString &condition, bool linesOnly)
{
    const QString month = monthOf(QStringLiteral("h.日期2"));
    // With JOIN, notes without lines are left out. With LEFT JOIN, such a note gives one row with
    // a NULL name and COUNT(*) 1, matching the placeholder row of noteProducts.
    return QStringLiteral("SELECT h.客户名称 IS NULL AS 客户空值, COALESCE(h.客户名称, '') AS 客户名称, l.名称 IS NULL AS 名称空值, "
                          "COALESCE(l.名称, '') AS 名称, %1 AS 月份, COUNT(*) AS 行数, COALESCE(SUM(l.数量), 0) AS 数量, "
                          "COALESCE(SUM(l.金额), 0) AS 金额, COUNT(l.数量) AS 数量个数, COUNT(l.金额) AS 金额个数 "
                          "FROM shd h %2 shdsp l ON l.送货单号 = h.送货单号 WHERE %3%4 "
                          "GROUP BY h.客户名称 IS NULL, COALESCE(h.客户名称, ''), l.名称 IS NULL, COALESCE(l.名称, ''), %1")
        .arg(month, linesOnly ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN"), counted(QStringLiteral("h")),
             extra(condition));
}

bool available(const QSqlDatabase &db)
{
    // False on other drivers, and before add() has made the month table.
    if (db.driverName() != QLatin1String("QSQLITE"))
        return false;
    return Dialect::hasTable(db, monthTable);
}

void skipLinesBeforeTheirNote(const QSqlDatabase &db, const StepProgress &)
{
    if (!available(db))
        return;
    // CREATE … IF NOT EXISTS would keep an older definition, so the trigger is dropped and made
    // again.
    Sql::exec(db, QStringLiteral("DROP TRIGGER IF EXISTS %1_line_insert").arg(triggerPrefix));
    createLineInsertTrigger(db);
}

void add(const QSqlDatabase &db, const StepProgress &progress)
{
    // Reports five steps after step 0: the three kinds, the totals, and the products.
    if (db.driverName() != QLatin1String("QSQLITE"))
        return;
    const QString task = QStringLiteral("正在建立汇总表的月份合计…");
    const qint64 steps = 5;
    const auto tell = [&](qint64 done) {
        if (progress)
            progress(task, done, steps);
    };
    tell(0);
    createTables(db);
    createTriggers(db);
    // The old rows are emptied before refilling, so calling add again rebuilds instead of
    // doubling. The refill writes only the summary tables, so the triggers on shd and shdsp do not
    // fire.
    Sql::exec(db, QStringLiteral("DELETE FROM %1").arg(monthTable));
    Sql::exec(db, QStringLiteral("DELETE FROM %1").arg(totalTable));
    Sql::exec(db, QStringLiteral("DELETE FROM %1").arg(productTable));
    Sql::exec(db, QStringLiteral("DELETE FROM %1").arg(nameTable));
    qint64 done = 0;
    for (const Kind kind : {Kind::Customer, Kind::Vehicle, Kind::Salesman}) {
        Sql::exec(db, QStringLiteral("INSERT INTO %1 (%2) %3")
                          .arg(monthTable, (kindKeys + kindValues).join(QStringLiteral(", ")), derivedMonths(kind)));
        tell(++done);
    }
    QStringList sums;
    for (const QString &v : kindValues)
        sums << QStringLiteral("SUM(%1)").arg(v);
    // Totals are summed from the month rows just written, not read again from the notes.
    Sql::exec(db, QStringLiteral("INSERT INTO %1 (分组, 空值, 分组值, %2) SELECT 分组, 空值, 分组值, %3 FROM %4 "
                                 "GROUP BY 分组, 空值, 分组值")
                      .arg(totalTable, kindValues.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), monthTable));
    tell(++done);
    Sql::exec(db, QStringLiteral("INSERT INTO %1 (%2) %3")
                      .arg(productTable, (productKeys + productValues).join(QStringLiteral(", ")), derivedProducts()));
    QStringList productSums;
    for (const QString &v : productValues)
        productSums << QStringLiteral("SUM(%1)").arg(v);
    // Name rows are summed from the product rows just written.
    Sql::exec(db, QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %2, %4 FROM %5 GROUP BY %2")
                      .arg(nameTable, nameKeys.join(QStringLiteral(", ")), productValues.join(QStringLiteral(", ")),
                           productSums.join(QStringLiteral(", ")), productTable));
    tell(++done);
}

QStringList differences(const QSqlDatabase &db)
{
    QStringList found;
    if (!available(db))
        return {QStringLiteral("the summary totals are missing")};
    const QString kindColumns = (kindKeys + kindValues).join(QStringLiteral(", "));
    QStringList derivedParts;
    for (const Kind kind : {Kind::Customer, Kind::Vehicle, Kind::Salesman})
        derivedParts << derivedMonths(kind);
    const QString derived = derivedParts.join(QStringLiteral(" UNION ALL "));
    {
        QSqlQuery kept = Sql::exec(db, QStringLiteral("SELECT %1 FROM %2").arg(kindColumns, monthTable));
        QSqlQuery fresh = Sql::exec(db, QStringLiteral("SELECT %1 FROM (%2) AS d").arg(kindColumns, derived));
        compare(QStringLiteral("month total"), keyed(kept, 4), keyed(fresh, 4), found);
    }
    {
        QStringList sums;
        for (const QString &v : kindValues)
            sums << QStringLiteral("SUM(%1)").arg(v);
        QSqlQuery kept = Sql::exec(db, QStringLiteral("SELECT 分组, 空值, 分组值, %1 FROM %2")
                                           .arg(kindValues.join(QStringLiteral(", ")), totalTable));
        // Over all time, a note counts once per group, whatever its months.
        QStringList allTime;
        for (const Kind kind : {Kind::Customer, Kind::Vehicle, Kind::Salesman}) {
            const QString value = QStringLiteral("h.") + column(kind);
            // Derived straight from the notes rather than from the month table, so a wrong month
            // row cannot hide a wrong total.
            allTime << QStringLiteral("SELECT %1, %2 IS NULL, COALESCE(%2, ''), COUNT(DISTINCT h.psid), COALESCE(SUM(l.数量), 0), "
                                      "COALESCE(SUM(l.金额), 0), COUNT(l.数量), COUNT(l.金额) FROM shd h LEFT JOIN shdsp l "
                                      "ON l.送货单号 = h.送货单号 WHERE %3 GROUP BY %2 IS NULL, COALESCE(%2, '')")
                           .arg(int(kind))
                           .arg(value, counted(QStringLiteral("h")));
        }
        QSqlQuery fresh = Sql::exec(db, allTime.join(QStringLiteral(" UNION ALL ")));
        compare(QStringLiteral("total"), keyed(kept, 3), keyed(fresh, 3), found);
    }
    {
        const QString columns = (productKeys + productValues).join(QStringLiteral(", "));
        QSqlQuery kept = Sql::exec(db, QStringLiteral("SELECT %1 FROM %2").arg(columns, productTable));
        QSqlQuery fresh = Sql::exec(db, QStringLiteral("SELECT %1 FROM (%2) AS d").arg(columns, derivedProducts()));
        compare(QStringLiteral("product month"), keyed(kept, 5), keyed(fresh, 5), found);
    }
    {
        QStringList sums;
        for (const QString &v : productValues)
            sums << QStringLiteral("SUM(%1)").arg(v);
        const QString keys = nameKeys.join(QStringLiteral(", "));
        QSqlQuery kept = Sql::exec(db, QStringLiteral("SELECT %1, %2 FROM %3").arg(keys, productValues.join(QStringLiteral(", ")), nameTable));
        // Name rows are derived by summing the derived product rows over customers, the same way
        // add() fills them.
        QSqlQuery fresh = Sql::exec(db, QStringLiteral("SELECT %1, %2 FROM (%3) AS d GROUP BY %1")
                                            .arg(keys, sums.join(QStringLiteral(", ")), derivedProducts()));
        compare(QStringLiteral("name month"), keyed(kept, 3), keyed(fresh, 3), found);
    }
    return found;
}

} // namespace SummaryTotals
