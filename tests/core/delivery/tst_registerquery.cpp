/*
 * Exercises RegisterQuery, the register's paged NoteListModel and the footer totals against four
 * notes built by prepare. Each filter case runs both as the plain statement and as the
 * database-aware one that may use indexes. Both must yield the same note numbers from a direct
 * run, from the list fetched page by page, and from RegisterQuery::totals. Plan tests read
 * SQLite's EXPLAIN QUERY PLAN, also with planted million-note statistics, and are skipped on the
 * server. Further tests follow the per-customer totals and the search tables through changes, and
 * cover select-all marks, paging, sorting, in-place edits and pending ticks.
 */
#include "core/db/ScaleIndexes.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/NoteListModel.h"
#include "core/delivery/NoteMarks.h"
#include "core/delivery/Register.h"
#include "core/delivery/RegisterQuery.h"
#include "support/NoteFixture.h"
#include "support/TempDatabase.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace NoteFixture;

// RegisterFilter must be a registered metatype to serve as a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(RegisterFilter)

// The register's query panel, product search, footer sums, select-all and the paged list.
class TestRegisterQuery : public QObject
{
    Q_OBJECT

private:
    // Four notes whose 总金额 is ten times the last digit of their number (S001 is 10, S004 is 40);
    // filter() relies on this to work out expected delivered sums. S002 has two A1 lines, S004 has
    // none, and dates and numbers rise together.
    static void prepare(const QSqlDatabase &db)
    {
        note(db, "S001", "甲公司", "已打印", {{"A1", 1.0}, {"B1", 2.0}},
             {{"日期2", "2024-01-05"}, {"送货车牌", "粤A123"}, {"业务员", "王五"}, {"总金额", 10.0}, {"本次收款", 1.0}});
        note(db, "S002", "乙商行", "已签回", {{"A1", 3.0}, {"A1", 1.0}},
             {{"日期2", "2024-01-10 09:30:00"}, {"签回人员", "张三"}, {"收款方式", "现金"}, {"总金额", 20.0}});
        note(db, "S003", "甲公司", "未打印", {{"C1", 1.0}},
             {{"日期2", "2024-01-11"}, {"开单人员", "赵六"}, {"备注", "急件 ABC"}, {"总金额", 30.0}, {"本次收款", 5.0}});
        note(db, "S004", "丙厂", "已作废", {}, {{"日期2", "2024-02-01"}, {"送货车牌", "粤B9"}, {"总金额", 40.0}});
    }

    // Collects 送货单号 in the order the statement returns rows, duplicates included, as the product
    // search tests need.
    static QStringList numbers(const QSqlDatabase &db, const BoundSql &statement)
    {
        QStringList result;
        QSqlQuery query = RegisterQuery::run(db, statement);
        while (query.next())
            result << query.value("送货单号").toString();
        return result;
    }

    // The numbers the register's list shows, read a few rows at a time as the view scrolls.
    static QStringList listed(const QSqlDatabase &db, const BoundSql &statement)
    {
        NoteListModel list(db);
        // A page of two forces several fetchMore calls for four or five notes, so rows must join
        // correctly across page boundaries.
        list.setPageSize(2);
        list.setQuery(statement);
        while (list.canFetchMore())
            list.fetchMore();
        QStringList result;
        for (int row = 0; row < list.rowCount(); ++row)
            result << list.value(row, "送货单号").toString();
        return result;
    }

    static QString planOf(const QSqlDatabase &db, const BoundSql &statement)
    {
        // Values are bound by name onto an EXPLAIN QUERY PLAN of the full statement, so the plan
        // is the one for those actual parameters.
        QSqlQuery query = Sql::prepare(db, "EXPLAIN QUERY PLAN " + statement.fullText());
        for (const auto &[name, value] : statement.values)
            query.bindValue(name, value);
        Sql::execPrepared(query);
        // Each step indented under the step it belongs to.
        QHash<int, int> depth;
        QStringList steps;
        while (query.next()) {
            // Plan rows carry their own id in column 0, their parent's id in column 1 and the text
            // in column 3. A top-level row's parent is not in the map, giving level -1+1 = 0; its
            // child gets level 1 and two spaces, matching expected strings such as "  SEARCH shd
            // ...".
            const int level = depth.value(query.value(1).toInt(), -1) + 1;
            depth.insert(query.value(0).toInt(), level);
            steps << QString(2 * level, ' ') + query.value(3).toString();
        }
        return steps.join('\n');
    }

    // The planner's statistics as ANALYZE leaves them on a file of a million notes, 20,000 customers
    // and 3.5 million lines, so plans are checked at that size without making such a file.
    static void statisticsOfAMillionNotes(const QSqlDatabase &db)
    {
        Sql::exec(db, "ANALYZE");
        // ANALYZE makes sure sqlite_stat1 exists; its real rows for the small file are dropped and
        // replaced by the planted ones.
        Sql::exec(db, "DELETE FROM sqlite_stat1");
        // Each stat gives the table's row count followed by the average rows per distinct value of
        // the index's leading columns. For example, "1000000 142858" says each value of
        // ix_shd_13's first column matches about 142,858 of a million notes.
        const QList<QStringList> rows = {
            {"shd", "ix_shd_10", "1000000 1 1"},
            {"shd", "ix_shd_13", "1000000 142858"},
            {"shd", "ix_shd_28", "1000000 274 1"},
            {"shd", "ix_shd_customer_number", "1000000 50 1"},
            {"shd", "ix_shd_customer_date", "1000000 50 1 1"},
            {"shd", "ix_shd_date_number", "1000000 274 1"},
            {"shd_customer_totals", "shd_customer_totals", "20000 1"},
            {"shdsp", "ix_shdsp_14", "3500744 4"},
            {"shdsp", "ix_shdsp_15", "3500744 36"},
            {"shdsp", "ix_shdsp_16", "3500744 3500744"},
            {"shdsp", "ix_shdsp_17", "3500744 3500744"},
        };
        for (const QStringList &row : rows)
            Sql::exec(db, "INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (:t, :i, :s)",
                      {{":t", row[0]}, {":i", row[1]}, {":s", row[2]}});
        // Makes the connection read the statistics again.
        Sql::exec(db, "ANALYZE sqlite_schema");
    }

    // What a fresh copy of the notes adds up to, straight from shd.
    static QMap<QString, QString> recomputedTotals(const QSqlDatabase &db)
    {
        QMap<QString, QString> totals;
        // Null customers are left out, but an empty name forms its own group. COALESCE turns sums
        // of nulls into 0, and the two-decimal text lets kept and recomputed totals compare as
        // equal strings.
        QSqlQuery q = Sql::exec(db, "SELECT 客户名称, COUNT(*), COALESCE(SUM(总金额), 0), COALESCE(SUM(本次收款), 0) "
                                    "FROM shd WHERE 客户名称 IS NOT NULL GROUP BY 客户名称");
        while (q.next())
            totals.insert(q.value(0).toString(), QString("%1|%2|%3").arg(q.value(1).toInt())
                                                     .arg(q.value(2).toDouble(), 0, 'f', 2)
                                                     .arg(q.value(3).toDouble(), 0, 'f', 2));
        return totals;
    }

    static QMap<QString, QString> keptTotals(const QSqlDatabase &db)
    {
        QMap<QString, QString> totals;
        // Same "count|delivered|received" text as recomputedTotals, read from the kept table, so
        // the two maps can be compared directly.
        QSqlQuery q = Sql::exec(db, "SELECT 客户名称, 单数, 总金额, 本次收款 FROM shd_customer_totals");
        while (q.next())
            totals.insert(q.value(0).toString(), QString("%1|%2|%3").arg(q.value(1).toInt())
                                                     .arg(q.value(2).toDouble(), 0, 'f', 2)
                                                     .arg(q.value(3).toDouble(), 0, 'f', 2));
        return totals;
    }

private slots:
    void filter_data()
    {
        QTest::addColumn<RegisterFilter>("filter");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("nothing: all, newest first") << RegisterFilter{} << QStringList{"S004", "S003", "S002", "S001"};
        RegisterFilter f;
        f.freeText = "abc";
        // "abc" matches "急件 ABC" in S003's 备注 regardless of case.
        QTest::newRow("free text in remark, any case") << f << QStringList{"S003"};
        f = {};
        f.freeText = "张三";
        QTest::newRow("free text in signer") << f << QStringList{"S002"};
        f = {};
        f.customer = "甲";
        QTest::newRow("customer") << f << QStringList{"S003", "S001"};
        f = {};
        f.status = "已";
        // A part of a status matches: "已" finds 已打印, 已签回 and 已作废 but not S003's 未打印.
        QTest::newRow("status") << f << QStringList{"S004", "S002", "S001"};
        f = {};
        f.vehicle = "粤A";
        QTest::newRow("vehicle") << f << QStringList{"S001"};
        f = {};
        f.maker = "赵六";
        QTest::newRow("maker") << f << QStringList{"S003"};
        f = {};
        f.salesman = "王";
        QTest::newRow("salesman") << f << QStringList{"S001"};
        f = {};
        f.payment = "现金";
        QTest::newRow("payment") << f << QStringList{"S002"};
        f = {};
        f.signer = "张";
        QTest::newRow("signer") << f << QStringList{"S002"};
        f = {};
        f.dateFrom = "2024-01-06";
        f.dateTo = "2024-01-10";
        // S002's 日期2 "2024-01-10 09:30:00" sorts after "2024-01-10" as text, so it is listed only
        // if the range runs through the whole end day.
        QTest::newRow("date range counts the end day whole") << f << QStringList{"S002"};
        f.dateTo.clear();
        QTest::newRow("one end limits nothing") << f << QStringList{"S004", "S003", "S002", "S001"};
        f = {};
        f.dateFrom = "2024/1/1";
        // Slash and 年月日 forms must be read as the same dates: 2024-01-01 to 2024-01-11 with the
        // end day whole takes in S001 and S003.
        f.dateTo = "2024年01月11日";
        f.customer = "甲公司";
        QTest::newRow("range with other date forms and customer") << f << QStringList{"S003", "S001"};
        f = {};
        f.freeText = "'; DROP TABLE shd; --";
        // The text is matched as a value, so it finds no note and the statement still runs.
        QTest::newRow("quotes are plain text") << f << QStringList{};
        f = {};
        f.customer = "甲公司";
        f.customerPicked = true;
        QTest::newRow("customer picked from the list") << f << QStringList{"S003", "S001"};
        f.customer = "甲";
        // A picked customer is compared whole, so the partial "甲" that matched above now finds
        // nothing.
        QTest::newRow("picked customer matches whole names only") << f << QStringList{};
        f = {};
        f.customer = "%";
        // "%" acts as a LIKE wildcard and matches every named note. S000's null name is not
        // matched, consistent with the unlimited rule below.
        QTest::newRow("customer wildcard") << f << QStringList{"S004", "S003", "S002", "S001"};
        f = {};
        f.customer = "甲";
        f.status = "已";
        QTest::newRow("customer and status") << f << QStringList{"S001"};
        f = {};
        f.dateFrom = "2024-01-06";
        f.dateTo = "2024-02-01";
        f.freeText = "ABC";
        QTest::newRow("date range and free text") << f << QStringList{"S003"};
    }

    void filter()
    {
        QFETCH(RegisterFilter, filter);
        QFETCH(QStringList, expected);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        // A note without a customer is listed only where no field limits the list.
        note(db, "S000", QString(), "未打印", {}, {{"客户名称", QVariant(QMetaType(QMetaType::QString))}, {"总金额", 0.0}});
        // A single date end limits nothing, matching the "one end limits nothing" row. S000 is
        // expected last, after S001, whenever nothing limits the list.
        const bool unlimited = filter.freeText.isEmpty() && filter.customer.isEmpty() && filter.status.isEmpty()
                               && filter.vehicle.isEmpty() && filter.signer.isEmpty() && filter.maker.isEmpty()
                               && filter.salesman.isEmpty() && filter.payment.isEmpty()
                               && (filter.dateFrom.isEmpty() || filter.dateTo.isEmpty());
        if (unlimited)
            expected << "S000";
        // For example, {S003, S001} gives 30 + 10 = 40.
        double delivered = 0;
        for (const QString &number : std::as_const(expected))
            delivered += 10.0 * number.right(1).toInt();
        // Without the database the plain statement; with it the indexes and the per-customer totals.
        for (const bool indexed : {false, true}) {
            const BoundSql query = indexed ? RegisterQuery::filter(filter, db) : RegisterQuery::filter(filter);
            QCOMPARE(numbers(db, query), expected);
            QCOMPARE(listed(db, query), expected);
            // The footer sums add up exactly the rows listed.
            const RegisterQuery::Totals totals = RegisterQuery::totals(db, query);
            QCOMPARE(totals.notes, expected.size());
            QCOMPARE(totals.delivered, delivered);
        }
    }

    void filtersUseIndexes_data()
    {
        QTest::addColumn<RegisterFilter>("filter");
        // "list" must appear in the plan of a page of the filter's list. "sums" must appear in the
        // plan of its totals, and a null "sums" skips that check.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("sums");

        // The page's keys come from an index in the list's order, or from an index narrowing them down.
        RegisterFilter f;
        QTest::newRow("nothing") << f << "  SCAN shd USING INDEX ix_shd_10"
                                 << "  SCAN shd_customer_totals\nSCALAR SUBQUERY 2\n"
                                    "  SEARCH shd USING INDEX ix_shd_customer_";
        f.customer = "宏达";
        // A typed customer is matched in part, through the covering customer index, and the sums
        // come from the per-customer totals table rather than from the notes.
        QTest::newRow("customer typed") << f << "  SEARCH shd USING COVERING INDEX ix_shd_customer_"
                                        << "SCAN shd_customer_totals";
        f.customerPicked = true;
        // A picked name is one key: its notes come from ix_shd_customer_number and are sorted in a
        // temporary B-tree, and its sums are a single primary-key lookup.
        QTest::newRow("customer picked")
            << f << "LIST SUBQUERY 1\n  SEARCH shd USING COVERING INDEX ix_shd_customer_number (客户名称=?)\n"
                    "USE TEMP B-TREE FOR ORDER BY"
            << "SEARCH shd_customer_totals USING PRIMARY KEY (客户名称=?)";
        f = {};
        f.dateFrom = "2024-01-01";
        f.dateTo = "2024-01-31";
        QTest::newRow("date range") << f << "  SEARCH shd USING INDEX ix_shd_date_number (日期2>? AND 日期2<?)"
                                    << "SEARCH shd USING INDEX ix_shd_date_number (日期2>? AND 日期2<?)";
        f.customer = "宏达";
        QTest::newRow("date range and customer typed")
            << f << "  SEARCH shd USING INDEX ix_shd_customer_" << "SEARCH shd USING INDEX ix_shd_customer_";
        f.customerPicked = true;
        QTest::newRow("date range and customer picked")
            << f << "  SEARCH shd USING INDEX ix_shd_customer_number (客户名称=?)"
            << "SEARCH shd USING INDEX ix_shd_customer_";
        f = {};
        f.freeText = "宏达五金";
        // Three or more characters go to shd_search; one or two characters go to shd_short_search
        // (the next two rows).
        QTest::newRow("free text") << f << "SCAN shd_search VIRTUAL TABLE" << "SCAN shd_search VIRTUAL TABLE";
        f.freeText = "宏达";
        QTest::newRow("free text, two characters") << f << "SCAN shd_short_search VIRTUAL TABLE"
                                                   << "SCAN shd_short_search VIRTUAL TABLE";
        f.freeText = "宏";
        QTest::newRow("free text, one character") << f << "SCAN shd_short_search VIRTUAL TABLE"
                                                  << "SCAN shd_short_search VIRTUAL TABLE";
        // A status matches thousands of notes: walking the numbers finds a page at once. Its sums read
        // every note and are worked out away from the list.
        f = {};
        f.status = "已签回";
        QTest::newRow("status") << f << "  SCAN shd USING INDEX ix_shd_10" << QString();
    }

    // Every filter of the panel finds its first rows through an index, and its footer sums too
    // wherever an index can answer them.
    void filtersUseIndexes()
    {
        QFETCH(RegisterFilter, filter);
        QFETCH(QString, list);
        QFETCH(QString, sums);
        if (TempDatabase::onServer())
            QSKIP("the query plans and statistics checked are the file's own");
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        // On a file, ensureIndexes reports true, and the plans below assume the search tables
        // exist.
        QVERIFY(RegisterQuery::ensureIndexes(db));
        // Without statistics (a firm's file) and with those ANALYZE gives at a million notes alike.
        for (const bool analyzed : {false, true}) {
            if (analyzed)
                statisticsOfAMillionNotes(db);
            const BoundSql query = RegisterQuery::filter(filter, db);
            const QString page = planOf(db, RegisterQuery::page(query, 400, 201));
            QVERIFY2(page.contains(list), qPrintable(page));
            // Matches only a bare full scan of shd at the end of a plan line. "SCAN shd USING
            // INDEX" and "SCAN shd_search ..." do not match.
            static const QRegularExpression tableScan("SCAN shd$", QRegularExpression::MultilineOption);
            QVERIFY2(!page.contains(tableScan), qPrintable(page));
            if (sums.isNull())
                continue;
            const QString total = planOf(db, RegisterQuery::totalsStatement(db, query));
            QVERIFY2(total.contains(sums), qPrintable(total));
            QVERIFY2(!total.contains(tableScan), qPrintable(total));
        }
    }

    // The per-customer totals the footer reads agree with the notes after every kind of change.
    void customerTotalsFollowEveryChange()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        // The per-customer totals are kept in the file only; the customer list is checked on a server too.
        const bool kept = ScaleIndexes::hasCustomerTotals(db);
        QCOMPARE(kept, !TempDatabase::onServer());
        const auto agree = [&] {
            if (kept)
                QCOMPARE(keptTotals(db), recomputedTotals(db));
        };
        agree();
        if (kept)
            QCOMPARE(keptTotals(db).value("甲公司"), QString("2|40.00|6.00"));

        const QVariant noName(QMetaType(QMetaType::QString));
        // S005 has a null name, which recomputedTotals ignores. S006 has an empty name and a null
        // 本次收款; the empty name must form its own group, as checked below.
        const qint64 nameless = note(db, "S005", QString(), "未打印", {}, {{"客户名称", noName}, {"总金额", 5.0}});
        note(db, "S006", "", "未打印", {}, {{"总金额", 6.0}, {"本次收款", noName}});
        agree();
        QVERIFY(recomputedTotals(db).contains(""));

        // Each kind of update: new amounts with a null received, a note moved to another customer,
        // a nameless note given a name, and a mass update of columns the totals do not read.
        Sql::exec(db, "UPDATE shd SET 总金额 = 12.5, 本次收款 = NULL WHERE 送货单号 = 'S001'");
        Sql::exec(db, "UPDATE shd SET 客户名称 = '乙商行' WHERE 送货单号 = 'S003'");
        Sql::exec(db, "UPDATE shd SET 客户名称 = '戊公司' WHERE psid = :id", {{":id", nameless}});
        Sql::exec(db, "UPDATE shd SET 状态 = '已打印', 选择 = 1");
        agree();
        // 乙商行 now holds S002 (20, nothing received) and S003 (30, 5 received), giving
        // 2|50.00|5.00.
        QCOMPARE(recomputedTotals(db).value("乙商行"), QString("2|50.00|5.00"));

        // A name whose last note goes leaves the list of names.
        Sql::exec(db, "DELETE FROM shd WHERE 客户名称 = '丙厂'");
        Sql::exec(db, "UPDATE shd SET 客户名称 = NULL WHERE 客户名称 = '戊公司'");
        agree();
        if (kept) {
            QVERIFY(!keptTotals(db).contains("丙厂"));
            QVERIFY(!keptTotals(db).contains("戊公司"));
        }
        // The panel's customer list is the names the notes carry, as read from every note.
        QStringList distinct;
        QSqlQuery names = Sql::exec(db, "SELECT DISTINCT 客户名称 FROM shd WHERE 客户名称 IS NOT NULL ORDER BY 客户名称");
        while (names.next())
            distinct << names.value(0).toString();
        // Must equal the distinct non-null names, sorted, and include the empty name from S006.
        QCOMPARE(RegisterQuery::customerNames(db), distinct);
        QVERIFY(distinct.contains(""));
        {
            // A rolled-back change leaves the totals as they were.
            TransactionGuard guard(db);
            Sql::exec(db, "DELETE FROM shd");
        }
        agree();
        // 甲公司, 乙商行 and the empty name remain: 丙厂 was deleted and 戊公司's only note lost its name.
        QCOMPARE(recomputedTotals(db).size(), 3);
    }

    void productSearchListsANoteOncePerMatchingLine()
    {
        TempDatabase temp;
        prepare(temp.db());
        // S002 appears twice because both of its lines are A1. Matches come one row per matching
        // line, not one per note.
        QCOMPARE(numbers(temp.db(), RegisterQuery::productSearch("A1")), QStringList({"S002", "S002", "S001"}));
        QCOMPARE(numbers(temp.db(), RegisterQuery::productSearch("C1名")), QStringList({"S003"}));
        // Delivered adds the note's 总金额 once per matching line: S002's 20 twice plus S001's 10
        // makes 50.
        QCOMPARE(RegisterQuery::totals(temp.db(), RegisterQuery::productSearch("A1")).delivered, 50.0);
    }

    void indexedSearchListsWhatThePlainScanLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("chinese, three characters") << "甲公司" << QStringList{"S003", "S001"} << QStringList{};
        QTest::newRow("latin, other case") << "aBc" << QStringList{"S003"} << QStringList{};
        QTest::newRow("line name, other case") << "a1名" << QStringList{} << QStringList{"S002", "S002", "S001"};
        QTest::newRow("two characters") << "张三" << QStringList{"S002"} << QStringList{};
        QTest::newRow("one character") << "甲" << QStringList{"S003", "S001"} << QStringList{};
        QTest::newRow("two letters, other case") << "bC" << QStringList{"S003"} << QStringList{};
        QTest::newRow("two characters, a line's") << "B1" << QStringList{} << QStringList{"S001"};
        // "%" is a LIKE wildcard, so "1名%" matches every line name containing "1名": S003's C1,
        // S002's two A1, and S001's A1 and B1.
        QTest::newRow("wildcard falls back") << "1名%" << QStringList{}
                                             << QStringList{"S003", "S002", "S002", "S001", "S001"};
        // "_" matches any one character, so "粤_1" finds S001's 粤A123.
        QTest::newRow("underscore falls back") << "粤_1" << QStringList{"S001"} << QStringList{};
        // A double quote must neither match anything nor break a MATCH expression.
        QTest::newRow("quote in the phrase") << "急件\"x" << QStringList{} << QStringList{};
    }

    void indexedSearchListsWhatThePlainScanLists()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, notes);
        QFETCH(QStringList, lines);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        RegisterFilter filter;
        filter.freeText = text;
        const BoundSql indexed = RegisterQuery::filter(filter, db);
        const BoundSql indexedLines = RegisterQuery::productSearch(text, db);
        // The indexes serve exactly the texts they can narrow down; the rest take the LIKE scan. Notes
        // have an index of short pieces as well; lines have none.
        // The server searches the tables themselves.
        const bool usable = text.size() >= 3 && !text.contains('%') && !text.contains('_') && !TempDatabase::onServer();
        QCOMPARE(indexed.sql.contains("MATCH"), usable || (!ScaleIndexes::shortMatch(text).isEmpty() && !TempDatabase::onServer()));
        QCOMPARE(indexedLines.sql.contains("MATCH"), usable);

        // Plain and indexed statements must list the same notes and lines, and the indexed totals
        // must count the same notes.
        QCOMPARE(numbers(db, RegisterQuery::filter(filter)), notes);
        QCOMPARE(numbers(db, indexed), notes);
        QCOMPARE(RegisterQuery::totals(db, indexed).notes, notes.size());
        QCOMPARE(numbers(db, RegisterQuery::productSearch(text)), lines);
        QCOMPARE(numbers(db, indexedLines), lines);
    }

    // Every text of one or two characters in the notes finds through the index exactly the notes
    // the plain scan finds, before and after the notes change.
    void shortTextsListWhatThePlainScanLists()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        // If the two column lists drifted apart, short texts would miss notes matched only through
        // the extra column.
        QCOMPARE(ScaleIndexes::shortNoteColumns(), RegisterQuery::freeTextColumns());
        const auto compareAll = [&] {
            // Adds texts found in no note and a single capital letter, alongside every one- and
            // two-character piece and the lowercase of each two-character piece.
            QSet<QString> texts = {"无有", "Q", "9z"};
            QSqlQuery rows = Sql::exec(db, "SELECT * FROM shd");
            while (rows.next()) {
                for (const QString &column : RegisterQuery::freeTextColumns()) {
                    const QString value = rows.value(column).toString();
                    for (int i = 0; i < value.size(); ++i)
                        texts << value.mid(i, 1) << value.mid(i, 2) << value.mid(i, 2).toLower();
                }
            }
            for (const QString &text : std::as_const(texts)) {
                RegisterFilter filter;
                filter.freeText = text;
                const BoundSql indexed = RegisterQuery::filter(filter, db);
                // The server searches the table itself.
                QVERIFY2(indexed.sql.contains("shd_short_search MATCH")
                             == (!ScaleIndexes::shortMatch(text).isEmpty() && !TempDatabase::onServer()),
                         qPrintable(text));
                QCOMPARE(numbers(db, indexed), numbers(db, RegisterQuery::filter(filter)));
                QCOMPARE(RegisterQuery::totals(db, indexed).notes, RegisterQuery::totals(db, RegisterQuery::filter(filter)).notes);
            }
        };
        compareAll();
        // The index must follow an update that nulls a searched column, an update of an unsearched
        // one, a deletion and a new note.
        Sql::exec(db, "UPDATE shd SET 备注 = '改过 xyz', 送货车牌 = NULL WHERE 送货单号 = 'S001'");
        Sql::exec(db, "UPDATE shd SET 总金额 = 1 WHERE 送货单号 = 'S002'");
        Sql::exec(db, "DELETE FROM shd WHERE 送货单号 = 'S004'");
        note(db, "S005", "丁公司", "未打印", {}, {{"联系电话", "0769-888"}});
        compareAll();
    }

    // A free text in thousands of notes: the list walks the numbers for its first page, its sums read
    // just the notes the index names, and both agree with the plain scan.
    void freeTextInThousandsOfNotes()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        // The file keeps search tables of its own; the server searches the tables themselves.
        QCOMPARE(RegisterQuery::ensureIndexes(db), !TempDatabase::onServer());
        // Adds notes B100001 to B105300. 备注 is '零星' when i is a multiple of 53 (100 notes) and
        // '大批货物' otherwise, so 5200 notes contain both texts.
        Sql::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5300) "
                      "INSERT INTO shd (送货单号, 客户名称, 状态, 日期2, 备注, 总金额, 本次收款) "
                      "SELECT 'B' || CAST(100000 + i AS TEXT), '客户' || CAST(i % 40 AS TEXT), '已打印', '2024-03-01', "
                      "CASE WHEN i % 53 = 0 THEN '零星' ELSE '大批货物' END, i, i % 7 FROM n");
        for (const char *text : {"大批", "大批货"}) {
            RegisterFilter filter;
            filter.freeText = QString::fromUtf8(text);
            const BoundSql list = RegisterQuery::filter(filter, db);
            // For a text this common, the list statement names no search table.
            QVERIFY2(!list.sql.contains("_search"), qPrintable(list.sql));
            if (!TempDatabase::onServer()) {
                const QString sums = planOf(db, RegisterQuery::totalsStatement(db, list));
                // The sums, in contrast, read the short-piece table for two characters and the
                // full-text table for three.
                QVERIFY2(sums.contains(filter.freeText.size() == 2 ? "shd_short_search" : "shd_search"), qPrintable(sums));
            }
            const RegisterQuery::Totals indexed = RegisterQuery::totals(db, list);
            const RegisterQuery::Totals scanned = RegisterQuery::totals(db, RegisterQuery::filter(filter));
            QCOMPARE(indexed.notes, 5200);
            QCOMPARE(indexed.notes, scanned.notes);
            QCOMPARE(indexed.delivered, scanned.delivered);
            QCOMPARE(indexed.received, scanned.received);
        }
    }

    void indexFollowsNotesWrittenAfterItExists()
    {
        if (TempDatabase::onServer())
            QSKIP("the search tables and their triggers are the file's own");
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        QVERIFY(RegisterQuery::ensureIndexes(db));
        const auto find = [&](const QString &text) {
            RegisterFilter filter;
            filter.freeText = text;
            const BoundSql query = RegisterQuery::filter(filter, db);
            // QVERIFY returns from the function it is in, so it sits in a void lambda invoked on
            // the spot; the outer lambda must still return a QStringList.
            [&] { QVERIFY(query.sql.contains("MATCH")); }();
            return numbers(db, query);
        };
        const auto findLine = [&](const QString &text) {
            const BoundSql query = RegisterQuery::productSearch(text, db);
            [&] { QVERIFY(query.sql.contains("MATCH")); }();
            return numbers(db, query);
        };

        // The fixture gives line D9 a name that findLine finds as "D9名" just after.
        const qint64 psid = note(db, "S005", "丁公司", "未打印", {{"D9", 1.0}}, {{"备注", "新到的货物"}});
        QCOMPARE(find("新到的"), QStringList{"S005"});
        QCOMPARE(findLine("D9名"), QStringList{"S005"});

        Sql::exec(db, "UPDATE shd SET 备注 = '改过的备注' WHERE psid = :id", {{":id", psid}});
        Sql::exec(db, "UPDATE shdsp SET 名称 = '换过的名称' WHERE 送货单号 = 'S005'");
        // After the update, the old text must no longer find the note while the new one does, for
        // notes and for lines alike.
        QCOMPARE(find("新到的"), QStringList{});
        QCOMPARE(find("改过的"), QStringList{"S005"});
        QCOMPARE(findLine("D9名"), QStringList{});
        QCOMPARE(findLine("换过的"), QStringList{"S005"});
        // A change of an unsearched column leaves the note findable.
        Sql::exec(db, "UPDATE shd SET 选择 = 1, 总金额 = 7 WHERE psid = :id", {{":id", psid}});
        QCOMPARE(find("改过的"), QStringList{"S005"});

        // Deleting the lines and then the note must remove both from the search tables.
        Sql::exec(db, "DELETE FROM shdsp WHERE 送货单号 = 'S005'");
        Sql::exec(db, "DELETE FROM shd WHERE psid = :id", {{":id", psid}});
        QCOMPARE(find("改过的"), QStringList{});
        QCOMPARE(findLine("换过的"), QStringList{});
        // The index agrees with its table after all of it.
        QVERIFY_THROWS_NO_EXCEPTION(Sql::exec(db, "INSERT INTO shd_search(shd_search, rank) VALUES ('integrity-check', 1)"));
        QVERIFY_THROWS_NO_EXCEPTION(Sql::exec(db, "INSERT INTO shdsp_search(shdsp_search, rank) VALUES ('integrity-check', 1)"));
    }

    void selectAllMarksTheWholeFilterAndClearsEverything()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        {
            TransactionGuard guard(db);
            // 450 more 甲公司 notes, T0000 to T0449, committed together; with S001 and S003 the
            // filter covers 452.
            for (int i = 0; i < 450; ++i)
                note(db, QString("T%1").arg(i, 4, 10, QChar('0')), "甲公司", "已打印");
            guard.commit();
        }
        NoteListModel list(db);
        RegisterFilter filter;
        filter.customer = "甲公司";
        list.setQuery(RegisterQuery::filter(filter));
        // Only the loaded pages are in the list, yet markAll must mark every one of the 452
        // matching notes, not just the loaded rows.
        QVERIFY(list.rowCount() < 452);

        QCOMPARE(Register(db).markAll(filter, "A"), 452);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shd_mark WHERE desk = 'A'"), 452);
        Register(db).clearMarks("A");
        // Only desk A had marks, so clearing that desk leaves shd_mark empty.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shd_mark"), 0);
    }

    void listLoadsInPagesAndSortsLoadedRows()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        NoteListModel list(db);
        list.setPageSize(3);
        list.setQuery(RegisterQuery::filter({}));
        // A page of three loads S004 to S002 first; one fetchMore brings in S001 and exhausts the
        // list.
        QCOMPARE(list.rowCount(), 3);
        // The firm's captions address the register grid's columns by position.
        QCOMPARE(list.fieldName(0), QString("选择"));
        QCOMPARE(list.fieldName(15), QString("发货方式"));
        QCOMPARE(list.fieldName(23), QString("备注"));
        QVERIFY(list.canFetchMore());
        list.fetchMore();
        QCOMPARE(list.rowCount(), 4);
        QVERIFY(!list.canFetchMore());
        QCOMPARE(list.value(3, "送货单号").toString(), QString("S001"));

        // The tester fetches on its own, so it joins once everything is loaded.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Sorting applies to the loaded rows: ascending 总金额 puts S001 (10) first and S004 (40)
        // last.
        list.sort(list.column("总金额"), Qt::AscendingOrder);
        QCOMPARE(list.value(0, "送货单号").toString(), QString("S001"));
        QCOMPARE(list.value(3, "送货单号").toString(), QString("S004"));
        QCOMPARE(list.data(list.index(0, list.column("状态")), Qt::BackgroundRole).value<QColor>(),
                 QColor(166, 202, 240));
    }

    void latestListStopsAt200()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        {
            TransactionGuard guard(db);
            for (int i = 0; i < 230; ++i)
                note(db, QString("L%1").arg(i, 4, 10, QChar('0')), "甲", "已打印");
            guard.commit();
        }
        NoteListModel list(db);
        list.setPageSize(64);
        // A page size of 64 would go past 200 in four fetches, yet the latest list and its totals
        // both stop at 200 of the 230 notes.
        list.setQuery(RegisterQuery::latest());
        while (list.canFetchMore())
            list.fetchMore();
        QCOMPARE(list.rowCount(), 200);
        QCOMPARE(RegisterQuery::totals(db, RegisterQuery::latest()).notes, 200);
    }

    void inPlaceEditOfUnprintedNoteKeepsTheBalance()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        NoteListModel list(db);
        list.setHeaderEditing(true);
        list.setQuery(RegisterQuery::filter({}));
        const int unprinted = list.rowOf(Sql::scalar(db, "SELECT psid FROM shd WHERE 送货单号 = 'S003'").toLongLong());
        const int printed = list.rowOf(Sql::scalar(db, "SELECT psid FROM shd WHERE 送货单号 = 'S001'").toLongLong());

        // S003 has 总金额 30 and 本次收款 5, so a 上欠金额 of 100.5 gives 累计欠款 100.5 + 30 - 5 = 125.5, in the
        // list and in the stored row.
        QVERIFY(list.setData(list.index(unprinted, list.column("上欠金额")), 100.5));
        QCOMPARE(list.value(unprinted, "累计欠款").toDouble(), 125.5);
        QCOMPARE(Sql::scalar(db, "SELECT 累计欠款 FROM shd WHERE 送货单号 = 'S003'").toDouble(), 125.5);
        // An empty 本次收款 counts as 0, giving 100.5 + 30 = 130.5.
        QVERIFY(list.setData(list.index(unprinted, list.column("本次收款")), QString()));
        QCOMPARE(list.value(unprinted, "累计欠款").toDouble(), 130.5);
        QVERIFY(list.setData(list.index(unprinted, list.column("备注")), "改"));
        QCOMPARE(Sql::scalar(db, "SELECT 备注 FROM shd WHERE 送货单号 = 'S003'").toString(), QString("改"));

        // 总金额 stays read-only even on an unprinted note, and every column of a printed note
        // refuses edits, leaving the stored value at 0.
        QVERIFY(!(list.flags(list.index(unprinted, list.column("总金额"))) & Qt::ItemIsEditable));
        QVERIFY(!(list.flags(list.index(printed, list.column("上欠金额"))) & Qt::ItemIsEditable));
        QVERIFY(!list.setData(list.index(printed, list.column("上欠金额")), 9.0));
        QCOMPARE(Sql::scalar(db, "SELECT 上欠金额 FROM shd WHERE 送货单号 = 'S001'").toDouble(), 0.0);
    }

    void pendingMarksStayInTheList()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        prepare(db);
        NoteListModel list(db);
        list.setMarking(true);
        list.setDesk("B");
        list.setQuery(RegisterQuery::filter({}));
        const QModelIndex mark = list.index(1, list.column("选择"));
        // A tick with marking on is held as pending in the model and not written to shd_mark until
        // stored.
        QVERIFY(list.setData(mark, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(list.data(mark, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(list.pendingMarks().value(list.psid(1)), true);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shd_mark"), 0);

        // The list shows its own desk's stored ticks, never another desk's.
        NoteMarks::set(db, "A", {{list.psid(0), true}});
        NoteMarks::set(db, "B", {{list.psid(2), true}});
        // After the refresh, row 0's tick stored for desk A is ignored, row 1 keeps its pending
        // tick, and row 2 shows the tick stored for desk B.
        list.refresh();
        const auto ticked = [&list](int row) {
            return list.data(list.index(row, list.column("选择")), Qt::CheckStateRole).toInt() == Qt::Checked;
        };
        QVERIFY(!ticked(0));
        QVERIFY(ticked(1)); // still pending
        QVERIFY(ticked(2));
    }
};

QTEST_GUILESS_MAIN(TestRegisterQuery)
#include "tst_registerquery.moc"
