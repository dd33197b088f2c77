/*
 * Checks SummaryQuery's grouped sums of delivery-note lines. Each test fills a temporary database
 * with eight fixed notes and renders plain and month-by-month results as compact text for
 * comparison. Each summary case runs twice, once against the kept totals tables and once after
 * they are dropped, and both runs must give the same text. The summary test also reads through
 * SummaryQuery::Reader in runs and checks that the rows and up-front sums match. Other tests check
 * the crosstab's column layout, the choice lists, the SQLite query plans, and the SummaryMember
 * lookup table.
 */
#include "core/accounts/SummaryMembers.h"
#include "core/accounts/SummaryQuery.h"
#include "core/db/Sql.h"
#include "core/db/SummaryTotals.h"
#include "core/delivery/NoteStatus.h"
#include "support/NoteFixture.h"
#include "support/OlderVersions.h"
#include "support/TempDatabase.h"

#include <QtTest>

using SummaryQuery::Group;

// Registering Group as a metatype lets it serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(SummaryQuery::Group)

namespace {

// Eight notes over four months; amounts are quantity × price.
void fill(const QSqlDatabase &db)
{
    using NoteFixture::note;
    // Builds the extra columns of a note: date, delivery vehicle and salesman. A null QVariant
    // leaves that column null.
    const auto at = [](const char *date, const QVariant &vehicle, const QVariant &salesman) {
        return QVariantMap{{"日期2", QString::fromLatin1(date)}, {"送货车牌", vehicle}, {"业务员", salesman}};
    };
    // N1 has two lines: A gives 5 × 2 = 10 and B gives 1 × 3 = 3, so 张三 gets 6/13 in January.
    // Lines given only a quantity are expected to have an amount equal to that quantity.
    note(db, "N1", "张三", NoteStatus::printed, {{"A", 5.0, "", "", 2.0}, {"B", 1.0, "", "", 3.0}}, at("2024-01-20", "车1", "王"));
    // N2 is voided, so its 7 of A appears in no sum; 张三's total stays 9/16 (N1 6/13 plus N7 3/3).
    note(db, "N2", "张三", NoteStatus::voided, {{"A", 7.0}}, at("2024-01-21", "车1", "王"));
    // N3 has no lines, so 李四 appears as a group whose sums are null, not zero. Its null salesman
    // keeps it out of the salesman results.
    note(db, "N3", "李四", NoteStatus::printed, {}, at("2024-02-05", "车2", QVariant()));
    note(db, "N4", "小张", NoteStatus::paid, {{"A", 2.0}}, at("2024-03-09", "车1", "李"));
    note(db, "N5", "小张", NoteStatus::printed, {{"B", 4.0}}, at("2024-03-11", "自提", "李"));
    // N6, N7 and N8 have no vehicle and make up the null vehicle group: 1 + 3 + 1 = 5/5.
    note(db, "N6", "王五", NoteStatus::printed, {{"A", 1.0}}, at("2024-01-10", QVariant(), "王"));
    // N7 falls in 2023/12, the only month before 2024.
    note(db, "N7", "张三", NoteStatus::signedBack, {{"C", 3.0}}, at("2023-12-31", QVariant(), QVariant()));
    // N8 is the only note in 2024/10. The expected month lists skip 2024/04 to 2024/09, so month
    // columns come only from months that have notes.
    note(db, "N8", "王五", NoteStatus::printed, {{"A", 1.0}}, at("2024-10-02", QVariant(), "王强"));
}

QString text(const QVariant &value)
{
    // Rendering null as ∅ keeps empty sums apart from zero in the expected strings.
    return value.isNull() ? QStringLiteral("∅") : value.toString();
}

QString render(const SummaryQuery::Plain &plain)
{
    QStringList rows;
    for (const SummaryQuery::PlainRow &r : plain.rows)
        rows << QStringList{text(r.group), text(r.product), text(r.quantity), text(r.amount)}.join(u'|');
    return rows.join(u';');
}

QString render(const MonthCrosstab &table)
{
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int i = 0; i < table.months().size(); ++i)
            cells << text(table.quantity(r, i)) + u'/' + text(table.amount(r, i));
        // Each crosstab row renders as group=per-month cells=row totals, with each cell written as
        // quantity/amount.
        rows << text(table.group(r)) + u'=' + cells.join(u',') + u'=' + text(table.quantityTotal(r)) + u'/'
                    + text(table.amountTotal(r));
    }
    // The month list comes before '#', so an empty table renders as just "#".
    return table.months().join(u',') + u'#' + rows.join(u';');
}

QString plan(const QSqlDatabase &db, const SummaryQuery::Statement &statement)
{
    // Prefixing EXPLAIN QUERY PLAN to the same statement, with the same bound values, returns the
    // planner's steps instead of rows.
    QSqlQuery q = Sql::prepare(db, QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql);
    for (const auto &[name, value] : statement.values)
        q.bindValue(name, value);
    Sql::execPrepared(q);
    QStringList steps;
    while (q.next())
        steps << q.value(3).toString();
    return steps.join(u'\n');
}

} // namespace

// The summary tables: plain and by month, from the kept totals and, without them, from the lines.
class TestSummaryQuery : public QObject
{
    Q_OBJECT

private slots:
    void summaries_data()
    {
        QTest::addColumn<Group>("group");
        QTest::addColumn<bool>("byMonth");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("expected");

        // An invalid QDate means that side of the date range has no bound.
        const QDate none;
        // Each case here is added twice by the loop below, so the expectations must hold with and
        // without the kept totals.
        const struct Case
        {
            const char *name;
            Group group;
            bool byMonth;
            QString filter, product;
            QDate from, to;
            QString expected;
        } cases[] = {
            {"customer: void never counts, a note without lines is a group with empty sums", Group::Customer, false, "", "",
             none, none, "小张|∅|6|6;张三|∅|9|16;李四|∅|∅|∅;王五|∅|2|2"},
            {"customer filtered 张: every name containing it", Group::Customer, false, "张", "", none, none,
             "小张|∅|6|6;张三|∅|9|16"},
            {"plain ignores dates", Group::Customer, false, "张", "", QDate(2024, 1, 1), QDate(2024, 1, 2),
             "小张|∅|6|6;张三|∅|9|16"},
            {"vehicle: notes without one form their own group", Group::Vehicle, false, "", "", none, none,
             "自提|∅|4|4;车1|∅|8|15;车2|∅|∅|∅;∅|∅|5|5"},
            {"salesman filtered 王", Group::Salesman, false, "王", "", none, none, "王|∅|7|14;王强|∅|1|1"},
            {"product per customer and name", Group::Product, false, "", "", none, none,
             "小张|A名|2|2;小张|B名|4|4;张三|A名|5|10;张三|B名|1|3;张三|C名|3|3;李四|∅|∅|∅;王五|A名|2|2"},
            {"product filtered by product name", Group::Product, false, "", "B", none, none, "小张|B名|4|4;张三|B名|1|3"},
            {"product filtered by customer and name", Group::Product, false, "张", "A", none, none,
             "小张|A名|2|2;张三|A名|5|10"},
            {"2024-01-15 → 2024-03-10: three month columns, partial first and last", Group::Customer, true, "", "",
             QDate(2024, 1, 15), QDate(2024, 3, 10),
             "2024/01,2024/02,2024/03#小张=∅/∅,∅/∅,2/2=2/2;张三=6/13,∅/∅,∅/∅=6/13;李四=∅/∅,∅/∅,∅/∅=∅/∅"},
            {"all months, with leading zeros, in time order", Group::Customer, true, "", "", none, none,
             "2023/12,2024/01,2024/02,2024/03,2024/10#小张=∅/∅,∅/∅,∅/∅,6/6,∅/∅=6/6;张三=3/3,6/13,∅/∅,∅/∅,∅/∅=9/16;"
             "李四=∅/∅,∅/∅,∅/∅,∅/∅,∅/∅=∅/∅;王五=∅/∅,1/1,∅/∅,∅/∅,1/1=2/2"},
            {"whole months only", Group::Customer, true, "", "", QDate(2024, 1, 1), QDate(2024, 3, 31),
             "2024/01,2024/02,2024/03#小张=∅/∅,∅/∅,6/6=6/6;张三=6/13,∅/∅,∅/∅=6/13;李四=∅/∅,∅/∅,∅/∅=∅/∅;王五=1/1,∅/∅,∅/∅=1/1"},
            {"inside one month", Group::Customer, true, "", "", QDate(2024, 1, 15), QDate(2024, 1, 25), "2024/01#张三=6/13=6/13"},
            {"from after to", Group::Customer, true, "", "", QDate(2024, 3, 1), QDate(2024, 1, 1), "#"},
            {"vehicle by month filtered 车", Group::Vehicle, true, "车", "", QDate(2024, 1, 15), QDate(2024, 3, 10),
             "2024/01,2024/02,2024/03#车1=6/13,∅/∅,2/2=8/15;车2=∅/∅,∅/∅,∅/∅=∅/∅"},
            {"salesman by month filtered 王", Group::Salesman, true, "王", "", none, none,
             "2024/01,2024/10#王=7/14,∅/∅=7/14;王强=∅/∅,1/1=1/1"},
            {"product by month: named lines of the filtered customers", Group::Product, true, "张", "", QDate(2024, 1, 15),
             QDate(2024, 3, 10), "2024/01,2024/03#A名=5/10,2/2=7/12;B名=1/3,∅/∅=1/3"},
            {"product by month filtered by name", Group::Product, true, "", "C", none, none, "2023/12#C名=3/3=3/3"},
        };
        for (const bool kept : {true, false}) {
            for (const Case &c : cases) {
                // The tag suffix is the only thing that tells summaries() which way to read. It
                // drops the totals tables when the tag ends with "from the lines".
                QTest::addRow("%s, %s", c.name, kept ? "kept totals" : "from the lines")
                    << c.group << c.byMonth << c.filter << c.product << c.from << c.to << c.expected;
            }
        }
    }

    void summaries()
    {
        QFETCH(Group, group);
        QFETCH(bool, byMonth);
        QFETCH(QString, filter);
        QFETCH(QString, product);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, expected);

        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        fill(db);
        // A file without the kept totals (as on a server) reads the lines and must agree; a server has none.
        if (QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("from the lines")) && !TempDatabase::onServer())
            OlderVersions::dropSummaryTotals(db);
        // Field order is group filter text, product filter text, then the from and to dates.
        const SummaryQuery::Filter f{filter, product, from, to};
        if (byMonth)
            QCOMPARE(render(SummaryQuery::byMonth(db, group, f)), expected);
        else
            QCOMPARE(render(SummaryQuery::plain(db, group, f)), expected);

        // Read a run at a time, one and two group values first: the same rows, and sums known from the
        // start that are the rows' sums.
        for (const int firstRun : {1, 2}) {
            // The last argument sets how many group values the first run reads, so both a
            // one-value and a two-value first run are checked.
            SummaryQuery::Reader reader(db, group, f, byMonth, firstRun);
            double quantity = 0;
            double amount = 0;
            QString rendered;
            if (byMonth) {
                // The month columns are known before any run is read, and every later run may only
                // fill those columns.
                const QStringList months = reader.months();
                MonthCrosstab table = reader.nextMonths();
                while (!reader.atEnd())
                    QVERIFY2(!table.append(reader.nextMonths()), "a later run brought a month the first did not show");
                QCOMPARE(table.months(), months);
                rendered = render(table);
                quantity = table.quantitySum();
                amount = table.amountSum();
            } else {
                SummaryQuery::Plain plain;
                while (!reader.atEnd())
                    plain.rows += reader.nextPlain();
                // std::as_const avoids detaching the list in the range-for.
                for (const SummaryQuery::PlainRow &r : std::as_const(plain.rows)) {
                    quantity += r.quantity.toDouble();
                    amount += r.amount.toDouble();
                }
                rendered = render(plain);
            }
            QCOMPARE(rendered, expected);
            // The reader's sums are available from the start and must equal what summing the
            // rendered rows gives.
            QCOMPARE(reader.quantitySum(), quantity);
            QCOMPARE(reader.amountSum(), amount);
        }
    }

    void crosstabShape()
    {
        TempDatabase temp;
        fill(temp.db());
        QList<qint64> told;
        // This covers products of customers containing 张 from Jan 15 to Mar 10. The callback
        // records each pair of done and total progress values.
        const MonthCrosstab table = SummaryQuery::byMonth(temp.db(), Group::Product, {"张", "", QDate(2024, 1, 15), QDate(2024, 3, 10)},
                                                          [&](qint64 done, qint64 total) { told << done << total; });
        // Columns come as a quantity block then an amount block, each with the group, one column
        // per month that has data, and a total. There is no 2024/02 column because 李四's note is
        // filtered out.
        QCOMPARE(table.fields(), QStringList({"数量.客户名称", "数量.2024/01", "数量.2024/03", "数量 合计", "金额.客户名称",
                                              "金额.2024/01", "金额.2024/03", "金额 合计"}));
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.value(0, 0).toString(), QString("A名"));
        // Row 0 is A名: 5 in January (N1) and 2 in March (N4), so 7 in total, with amounts 10 + 2 =
        // 12.
        QCOMPARE(table.value(0, 2).toDouble(), 2.0);
        QCOMPARE(table.value(0, 3).toDouble(), 7.0);
        QCOMPARE(table.value(0, 4).toString(), QString("A名"));
        QCOMPARE(table.value(0, 5).toDouble(), 10.0);
        QCOMPARE(table.value(0, 7).toDouble(), 12.0);
        // B名 has nothing in March, so its cell is null rather than 0.
        QVERIFY(table.value(1, 2).isNull());
        // The table sums run over all rows: quantities 7 + 1 = 8 and amounts 12 + 3 = 15.
        QCOMPARE(table.quantitySum(), 8.0);
        QCOMPARE(table.amountSum(), 15.0);
        QStringList titles;
        QList<int> fields;
        for (const MonthCrosstab::Column &c : table.gridColumns("产品名称")) {
            titles << c.title;
            fields << c.field;
        }
        QCOMPARE(titles, QStringList({"产品名称", "2024/01|数量", "2024/01|金额", "2024/03|数量", "2024/03|金额", "合计|数量", "合计|金额"}));
        // The grid interleaves quantity and amount for each month by picking fields from the two
        // blocks. For example, 2024/01 takes field 1 for quantity and field 5 for amount.
        QCOMPARE(fields, QList<int>({0, 1, 5, 2, 6, 3, 7}));
        QVERIFY(!told.isEmpty());
        // The last pair reported has done equal to total, so the progress ends complete.
        QCOMPARE(told.last(), told.at(told.size() - 2));
    }

    void choices()
    {
        TempDatabase temp;
        fill(temp.db());
        // 李四 is offered even though its note has no lines, and null vehicles and salesmen are
        // never offered.
        QCOMPARE(SummaryQuery::choices(temp.db(), Group::Customer), QStringList({"小张", "张三", "李四", "王五"}));
        QCOMPARE(SummaryQuery::choices(temp.db(), Group::Vehicle), QStringList({"自提", "车1", "车2"}));
        QCOMPARE(SummaryQuery::choices(temp.db(), Group::Salesman), QStringList({"李", "王", "王强"}));
        QCOMPARE(SummaryQuery::choices(temp.db(), Group::Product, true), QStringList({"A名", "B名", "C名"}));
    }

    // Every summary reads the kept totals through their keys; only the days outside whole months
    // touch the notes, through the date index, and their lines through the number index.
    void plans_data()
    {
        QTest::addColumn<Group>("group");
        QTest::addColumn<bool>("byMonth");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<bool>("inRun");
        QTest::addColumn<QStringList>("expected");
        const QStringList noScan;
        QTest::newRow("customer") << Group::Customer << false << "" << false
                                  << false
            << QStringList{"SEARCH summary_totals USING PRIMARY KEY (分组=?)"};
        QTest::newRow("customer 张") << Group::Customer << false << "张" << false
                                     << false
            << QStringList{"SEARCH summary_totals USING PRIMARY KEY (分组=? AND 空值=?)"};
        QTest::newRow("product 张") << Group::Product << false << "张" << false
                                    << false
            << QStringList{"summary_product_months USING PRIMARY KEY (客户空值=? AND 客户名称=?"};
        QTest::newRow("vehicle by month") << Group::Vehicle << true << "" << false
                                          << false
            << QStringList{"SEARCH summary_month_totals USING PRIMARY KEY (分组=?)"};
        QTest::newRow("product by month, every customer")
            << Group::Product << true << "" << false << false
            << QStringList{"SEARCH summary_name_months USING PRIMARY KEY (名称空值=?)"};
        QTest::newRow("customer by month 张, dated")
            << Group::Customer << true << "张" << true
            << false
            << QStringList{"summary_month_totals USING PRIMARY KEY (分组=? AND 空值=? AND 分组值=? AND 月份>? AND 月份<?)",
                           "ix_shd_date_number (日期2>? AND 日期2<?)", "ix_shdsp_14 (送货单号=?)"};
        QTest::newRow("product by month 张, dated")
            << Group::Product << true << "张" << true
            << false
            << QStringList{"summary_product_months USING PRIMARY KEY (客户空值=? AND 客户名称=?",
                           "ix_shd_date_number (日期2>? AND 日期2<?)", "ix_shdsp_14 (送货单号=?)"};
        // A run of group values is a key range of the kept totals.
        QTest::newRow("customer, a run") << Group::Customer << false << "" << false << true
                                         << QStringList{"SEARCH summary_totals USING PRIMARY KEY (分组=? AND (空值,分组值)>(?,?) AND (空值,分组值)<(?,?))"};
        QTest::newRow("product 张, a run") << Group::Product << false << "张" << false << true
                                           << QStringList{"SEARCH summary_product_months USING PRIMARY KEY ((客户空值,客户名称)>(?,?) AND (客户空值,客户名称)<(?,?))"};
        QTest::newRow("customer by month, dated, a run")
            << Group::Customer << true << "" << true << true
            << QStringList{"SEARCH summary_month_totals USING PRIMARY KEY (分组=? AND (空值,分组值)>(?,?) AND (空值,分组值)<(?,?))",
                           "ix_shd_date_number (日期2>? AND 日期2<?)", "ix_shdsp_14 (送货单号=?)"};
    }

    void plans()
    {
        QFETCH(Group, group);
        QFETCH(bool, byMonth);
        QFETCH(QString, filter);
        QFETCH(bool, dated);
        QFETCH(bool, inRun);
        QFETCH(QStringList, expected);
        if (TempDatabase::onServer())
            QSKIP("the query plans checked are the file's own");
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        fill(db);
        // ANALYZE gathers statistics so the planner chooses as it would on a filled database.
        Sql::exec(db, QStringLiteral("ANALYZE"));
        // The dated range, Jan 15 to Mar 10, leaves partial first and last months, and only those
        // days require reading notes.
        const SummaryQuery::Filter f{filter, "", dated ? QDate(2024, 1, 15) : QDate(), dated ? QDate(2024, 3, 10) : QDate()};
        SummaryQuery::KeyRange range;
        if (inRun)
            range = {true, 0, QStringLiteral("小张"), true, 0, QStringLiteral("王五")};
        const QString steps = plan(db, byMonth ? SummaryQuery::monthStatement(db, group, f, range)
                                               : SummaryQuery::plainStatement(db, group, f, range));
        // Each expected fragment has to appear somewhere in the plan. The whole plan is printed on
        // failure.
        for (const QString &step : expected)
            QVERIFY2(steps.contains(step), qPrintable(steps));
        // Read in key order: a whole table of months is neither grouped nor sorted again.
        if (byMonth && !dated && (filter.isEmpty() || group != Group::Product))
            QVERIFY2(!steps.contains(QLatin1String("TEMP B-TREE")), qPrintable(steps));
        // No full scan of the notes or their lines is allowed, whether the table is named directly
        // or through an alias.
        QVERIFY2(!steps.contains(QLatin1String("SCAN shd")) && !steps.contains(QLatin1String("SCAN h"))
                     && !steps.contains(QLatin1String("SCAN l")) && !steps.contains(QLatin1String("SCAN shdsp")),
                 qPrintable(steps));
    }

    void memberTexts()
    {
        // The lookup table holds exactly eight members, and a form name not in it returns null.
        QCOMPARE(SummaryMember::all().size(), 8);
        const SummaryMember *salesmanMonths = SummaryMember::byForm("hzywyfForm");
        QVERIFY(salesmanMonths);
        // Titled for salesmen in both exports.
        QCOMPARE(salesmanMonths->excelTitle, QString("对账汇总表(业务员/月份)"));
        QCOMPARE(salesmanMonths->wpsTitle, QString("对账汇总表(业务员/月份)"));
        // Each member carries per-form flags and export labels, and these lines check some of
        // them.
        QCOMPARE(SummaryMember::byForm("hzkhyfForm")->formB, true);
        QCOMPARE(SummaryMember::byForm("hzchpform")->printsAtOnce, true);
        QCOMPARE(SummaryMember::byForm("hzcpForm")->wpsExportLabel, QString("客户名称: "));
        QCOMPARE(SummaryMember::byForm("hzkhForm")->wpsExportLabel, QString("客户: "));
        QVERIFY(!SummaryMember::byForm("nothing"));
    }
};

QTEST_GUILESS_MAIN(TestSummaryQuery)
#include "tst_summaryquery.moc"
