/*
 * Tests the arithmetic and storage of lines and header fields on a stored delivery note, through
 * the two editors Register and Amendment. The table-driven cases give StoredLineArithmetic::apply
 * a line map, an edited column and a new value, then check the derived 售价, 金额 and 税额. One case
 * runs the same edit through LineArithmetic on LineValues, so the register's stored-line rules are
 * held equal to the entry page's. The database cases build a note in a fresh TempDatabase with
 * NoteFixture::note, call Register or Amendment, then read shd and shdsp back to check totals,
 * 累计欠款, words, refusals of notes no longer 未打印, and that a failed save leaves every row as it was.
 */
#include "core/common/CoreError.h"
#include "core/common/MoneyText.h"
#include "core/db/Sql.h"
#include "core/delivery/Amendment.h"
#include "core/delivery/LineArithmetic.h"
#include "core/delivery/StoredLineArithmetic.h"
#include "core/delivery/Register.h"
#include "support/NoteFixture.h"
#include "support/RefusedWrite.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace NoteFixture;

// Editing the lines and header of an unprinted note: the register's "保存" and the amendment screen.
class TestNoteLines : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the rule set, the line before the edit, the edited column, its new value, and
    // only the columns to check afterwards. A null expected value means that column must end up
    // null.
    void arithmetic_data()
    {
        QTest::addColumn<int>("rules");
        QTest::addColumn<QVariantMap>("line");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariantMap>("expected");

        const int reg = int(StoredLineArithmetic::Rules::Register);
        const int amend = int(StoredLineArithmetic::Rules::Amendment);
        // 0.1125 × 10 = 1.125, exactly half a cent. The expected 1.12 shows the tie goes to the
        // even cent.
        QTest::newRow("register rounds to cents, tie to even")
            << reg << QVariantMap{{"售价", 0.1125}, {"折扣", QVariant()}} << "数量" << QVariant(10)
            << QVariantMap{{"金额", 1.12}};
        // 3.333 × 3 × 90 / 100 = 8.9991, which register rules round to 9.00.
        QTest::newRow("register with discount")
            << reg << QVariantMap{{"售价", 3.333}, {"数量", 3.0}} << "折扣" << QVariant(90)
            << QVariantMap{{"金额", 9.0}};
        // The same edit under amendment rules keeps the unrounded 8.9991.
        QTest::newRow("amendment keeps decimals")
            << amend << QVariantMap{{"售价", 3.333}, {"数量", 3.0}} << "折扣" << QVariant(90)
            << QVariantMap{{"金额", 3.333 * 3.0 * 90 / 100.0}};
        // At 13% tax, 10 / 1.13 = 8.84955..., which is kept to four places as 8.8496. The amount
        // 8.8496 × 2 = 17.6992 is then rounded to 17.70.
        QTest::newRow("tax-inclusive price gives a price of 4 decimals")
            << reg << QVariantMap{{"税率", 13.0}, {"数量", 2.0}} << "含税单价" << QVariant(10.0)
            << QVariantMap{{"售价", 8.8496}, {"金额", 17.70}};
        // Editing the rate instead of the tax-inclusive price rounds the same 10 / 1.13 to two
        // places, 8.85, so 8.85 × 2 = 17.7.
        QTest::newRow("tax rate gives a price of 2 decimals")
            << reg << QVariantMap{{"含税单价", 10.0}, {"数量", 2.0}} << "税率" << QVariant(13.0)
            << QVariantMap{{"售价", 8.85}, {"金额", 17.7}};
        // An empty string for the rate clears 税额 but keeps 售价, and 金额 becomes 8.85 × 1.
        QTest::newRow("cleared tax rate clears the tax")
            << reg << QVariantMap{{"含税单价", 10.0}, {"售价", 8.85}, {"数量", 1.0}, {"税额", 1.15}} << "税率"
            << QVariant(QString()) << QVariantMap{{"税额", QVariant()}, {"售价", 8.85}, {"金额", 8.85}};
        // Clearing 数量 clears 金额; it does not set it to zero.
        QTest::newRow("no quantity, no amount")
            << reg << QVariantMap{{"售价", 5.0}, {"金额", 10.0}} << "数量" << QVariant(QString())
            << QVariantMap{{"金额", QVariant()}};
        // Under amendment rules a new 税率 changes neither 售价 nor 金额.
        QTest::newRow("amendment ignores the tax rate")
            << amend << QVariantMap{{"含税单价", 10.0}, {"售价", 1.0}, {"数量", 1.0}, {"金额", 1.0}} << "税率"
            << QVariant(13.0) << QVariantMap{{"售价", 1.0}, {"金额", 1.0}};
    }

    void arithmetic()
    {
        QFETCH(int, rules);
        QFETCH(QVariantMap, line);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariantMap, expected);
        // The line map is edited in place. The int from the data table is cast back to the rule
        // enum.
        StoredLineArithmetic::apply(line, column, value, StoredLineArithmetic::Rules(rules));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // Null expectations are checked for null, and the others with qFuzzyCompare. The
            // failing key is printed as the message.
            if (it.value().isNull())
                QVERIFY2(line.value(it.key()).isNull(), qPrintable(it.key()));
            else
                QVERIFY2(qFuzzyCompare(line.value(it.key()).toDouble(), it.value().toDouble()), qPrintable(it.key()));
        }
    }

    // The register edits a stored line by the entry page's rules: one rule for amounts and tax.
    void registerFollowsTheEntryRules_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("value");
        QTest::addColumn<QVariant>("discount");
        QTest::addColumn<QVariant>("taxRate");
        QTest::addColumn<QVariant>("taxInclusive");
        // The line starts with 数量 3, 售价 2 and 税额 1.5.
        QTest::newRow("quantity") << "数量" << 4.0 << QVariant() << QVariant() << QVariant();
        // 0.335 × 3 = 1.005, a half cent, so both paths must settle the same tie the same way.
        QTest::newRow("price, tie to even") << "售价" << 0.335 << QVariant() << QVariant() << QVariant();
        QTest::newRow("discount") << "折扣" << 90.0 << QVariant() << QVariant() << QVariant();
        // 散数 is not copied into LineValues below. Only the trigger that triggerOf maps it to tells
        // LineArithmetic what changed, with an 80 discount in play.
        QTest::newRow("loose pieces") << "散数" << 7.0 << QVariant(80.0) << QVariant() << QVariant();
        // 11.3 / 1.13 = 10, so this rate edit lands on a whole price.
        QTest::newRow("tax rate") << "税率" << 13.0 << QVariant() << QVariant() << QVariant(11.3);
        // 10 / 1.03 = 9.7087..., a price that must be rounded to cents the same way on both sides.
        QTest::newRow("tax rate to cents") << "税率" << 3.0 << QVariant() << QVariant() << QVariant(10.0);
        QTest::newRow("tax-inclusive price to 4 places") << "含税单价" << 10.0 << QVariant(95.0) << QVariant(3.0) << QVariant();
        QTest::newRow("tax-inclusive price without rate") << "含税单价" << 50.0 << QVariant() << QVariant() << QVariant();
        // 名称 is not a money column. The row checks that both paths still agree on the money
        // columns after it.
        QTest::newRow("name") << "名称" << 1.0 << QVariant() << QVariant() << QVariant();
    }
    void registerFollowsTheEntryRules()
    {
        QFETCH(QString, column);
        QFETCH(double, value);
        QFETCH(QVariant, discount);
        QFETCH(QVariant, taxRate);
        QFETCH(QVariant, taxInclusive);
        // A null QVariant becomes an empty optional, so the working line and the stored map start
        // with the same missing values.
        const auto number = [](const QVariant &v) { return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()); };
        LineValues working;
        working.quantity = 3.0;
        working.price = 2.0;
        working.discount = number(discount);
        working.taxRate = number(taxRate);
        working.taxInclusivePrice = number(taxInclusive);
        working.taxAmount = 1.5;
        // 金额 starts at 99, which is not 数量 × 售价. The check therefore sees whether both paths
        // recompute it.
        working.amount = 99.0;
        QVariantMap stored{{"数量", 3.0}, {"售价", 2.0}, {"折扣", discount}, {"税率", taxRate},
                           {"含税单价", taxInclusive}, {"税额", 1.5}, {"金额", 99.0}};

        // Only the columns that LineValues holds are copied in before apply. For the other
        // columns, triggerOf alone carries the change.
        if (column == "数量")
            working.quantity = value;
        else if (column == "售价")
            working.price = value;
        else if (column == "折扣")
            working.discount = value;
        else if (column == "税率")
            working.taxRate = value;
        else if (column == "含税单价")
            working.taxInclusivePrice = value;
        LineArithmetic::apply(working, LineArithmetic::triggerOf(column));
        StoredLineArithmetic::apply(stored, column, value, StoredLineArithmetic::Rules::Register);

        QCOMPARE(stored.value("售价").toDouble(), working.price.value_or(0.0));
        QCOMPARE(stored.value("金额").toDouble(), working.amount.value_or(0.0));
        QCOMPARE(stored.value("税额").toDouble(), working.taxAmount.value_or(0.0));
    }

    // The amendment screen shows the note's header row as stored.
    void amendmentShowsTheStoredHeader()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // Makes a 未打印 note D1 for customer 甲 with one line and two extra header columns. The
        // returned psid is the note's key.
        const qint64 psid = note(db, "D1", "甲", "未打印", {{"A", 3.0}}, {{"送货车牌", "粤S·2"}, {"其它1", "批号7"}});
        const QVariantMap header = Amendment(db).header(psid);
        QCOMPARE(header.value("送货单号").toString(), QString("D1"));
        QCOMPARE(header.value("送货车牌").toString(), QString("粤S·2"));
        QCOMPARE(header.value("其它1").toString(), QString("批号7"));
        // 业务员 is present as a key even though nothing set it.
        QVERIFY(header.contains("业务员"));
        // A psid with no note gives an empty map, not an error.
        QVERIFY(Amendment(db).header(psid + 1).isEmpty());
    }

    void registerSaveWritesLinesAndTotals()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // The note starts with one line of product A, 上欠金额 100 and 本次收款 50.
        const qint64 psid = note(db, "D1", "甲", "未打印", {{"A", 2.0, "", "", 10.0}},
                                 {{"上欠金额", 100.0}, {"本次收款", 50.0}});
        const qint64 spid = Sql::scalar(db, "SELECT spid FROM shdsp").toLongLong();
        Register notes(db);
        // The existing line is keyed by its spid. Only the listed columns are given new values.
        Register::Line changed{spid, {{"数量", -5.0}, {"金额", -50.0}}};
        // newLine gives the values of a new line for this note. The test adds a code and an
        // amount, then saves it together with the changed line.
        Register::Line added = notes.newLine(psid);
        added.values.insert("商品编号", "B");
        added.values.insert("金额", 12.345);
        notes.saveLines(psid, {changed, added});

        // Both lines, the changed one and the added one, carry the note's number and customer.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM shdsp WHERE 送货单号 = 'D1' AND 客户名称 = '甲'"), 2);
        // -50 + 12.345 = -37.655, which is stored as -37.66.
        QCOMPARE(column(db, psid, "总金额").toDouble(), -37.66);
        // 累计欠款 = 上欠金额 + 总金额 - 本次收款 = 100 - 37.66 - 50.
        QCOMPARE(column(db, psid, "累计欠款").toDouble(), 100 - 37.66 - 50);
        // A negative total is written in words with 负 after 人民币.
        QVERIFY(column(db, psid, "大写金额").toString().startsWith("人民币负叁拾柒圆"));
        // Line edits of an unprinted note never move stock.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM sp"), 0);
    }

    void registerLineActionsRefusedOnPrintedNote()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // The note is 已打印, so every line action must be refused.
        const qint64 psid = note(db, "D1", "甲", "已打印", {{"A", 2.0}});
        Register notes(db);
        QCOMPARE(notes.lineRefusal(psid, Register::LineAction::Add), QString("请修改为未打印状态，再增加商品!"));
        QCOMPARE(notes.lineRefusal(psid, Register::LineAction::Edit), QString("请修改为未打印状态，再进行修改!"));
        QCOMPARE(notes.lineRefusal(psid, Register::LineAction::Delete), QString("请修改为未打印状态，再删除商品!"));
        const qint64 spid = Sql::scalar(db, "SELECT spid FROM shdsp").toLongLong();
        // A refused action also throws CoreError when it is attempted directly, not only when
        // lineRefusal is asked.
        QVERIFY_THROWS_EXCEPTION(CoreError, notes.deleteLine(psid, spid));
        QVERIFY_THROWS_EXCEPTION(CoreError, notes.saveLines(psid, {{spid, {{"数量", 9.0}}}}));
        // The quantity is still 2, so nothing from the refused save reached shdsp.
        QCOMPARE(count(db, "SELECT SUM(数量) FROM shdsp"), 2);
    }

    void amendmentRefusesPrintedNote_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("edit") << int(Amendment::Action::Edit) << "送货单记录不是未打印状态，不能修改资料!";
        QTest::newRow("add line") << int(Amendment::Action::AddLine) << "送货单记录不是未打印状态，不能增加资料!";
        QTest::newRow("edit line") << int(Amendment::Action::EditLine) << "送货单不是未打印状态，不能再修改!";
        QTest::newRow("delete line") << int(Amendment::Action::DeleteLine) << "送货单记录不是未打印状态，不能删除资料!";
    }

    void amendmentRefusesPrintedNote()
    {
        QFETCH(int, action);
        QFETCH(QString, message);
        TempDatabase temp;
        // 已签回 is also not 未打印, so it gets the same refusals as a printed note.
        const qint64 printed = note(temp.db(), "D1", "甲", "已签回", {{"A", 1.0}});
        const qint64 saved = note(temp.db(), "D2", "甲", "未打印", {{"A", 1.0}});
        Amendment amendment(temp.db());
        QCOMPARE(amendment.refusal(printed, Amendment::Action(action)), message);
        // An empty refusal means the action is allowed.
        QCOMPARE(amendment.refusal(saved, Amendment::Action(action)), QString());
        try {
            // save throws the edit refusal, whatever action the row is testing.
            amendment.save(printed, {{"备注", "改"}}, {});
            QFAIL("save of a printed note was not refused");
        } catch (const CoreError &error) {
            QCOMPARE(error.userMessage(), QString("送货单记录不是未打印状态，不能修改资料!"));
        }
        // 备注 is still null, so the refused save wrote nothing.
        QVERIFY(column(temp.db(), printed, "备注").isNull());
    }

    void amendmentSaveWritesHeaderLinesAndTotals()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // This customer row supplies the address and contact that customerData puts into the
        // header.
        Sql::exec(db, "INSERT INTO cust (客户名称, 客户编号, 送货地址, 联系电话, 手机, 联系人) "
                      "VALUES ('新客户', 'K9', '新地址', '0755', '139', '小李')");
        // This line belongs to another note and has id 41. The expected id 43 below shows that
        // newLine counts past ids stored under any note.
        Sql::exec(db, "INSERT INTO shdsp (id, 送货单号) VALUES (41, 'OTHER')");
        const qint64 psid = note(db, "D1", "甲", "未打印", {{"A", 3.0, "", "", 1.111}},
                                 {{"上欠金额", 10.0}, {"本次收款", 1.0}});
        Amendment amendment(db);
        const qint64 spid = Sql::scalar(db, "SELECT spid FROM shdsp WHERE 送货单号 = 'D1'").toLongLong();

        QVariantMap line{{"数量", 3.0}, {"售价", 1.111}};
        // Amendment rules keep the decimals: 3 × 1.111 × 50 / 100 = 1.6665 stays on the line
        // unrounded.
        StoredLineArithmetic::apply(line, "折扣", 50.0, StoredLineArithmetic::Rules::Amendment);
        Register::Line added = amendment.newLine(psid);
        QCOMPARE(added.values.value("id").toInt(), 43);
        added.values.insert("金额", 2.0);

        // customerData gives the customer's columns as header values. It is dereferenced here
        // because the customer exists.
        QVariantMap header = *amendment.customerData("新客户");
        header.insert("客户名称", "新客户");
        // 日期 gets its text from dateText, while 日期2 is given a QDate that is stored as ISO text,
        // as the checks below show.
        header.insert("日期", Amendment::dateText(QDate(2009, 3, 5)));
        header.insert("日期2", QDate(2009, 3, 5));
        header.insert("其它1", "批号7");
        // An unknown customer gives an empty optional, not an empty map.
        QVERIFY(!amendment.customerData("没有的客户").has_value());

        const Amendment::Totals totals = amendment.save(psid, header, {{spid, line}, added});
        QCOMPARE(totals.total, 3.67);  // 1.6665 + 2, rounded to cents
        QCOMPARE(totals.words, QString("人民币叁圆陆角柒分"));
        // The stored line keeps the unrounded 1.6665, even though the note total is rounded.
        QCOMPARE(Sql::scalar(db, "SELECT 金额 FROM shdsp WHERE spid = :id", {{":id", spid}}).toDouble(), 1.6665);
        QCOMPARE(column(db, psid, "总金额").toDouble(), 3.67);
        // 10 + 3.67 - 1: the rounded total, not 3.6665, goes into 累计欠款.
        QCOMPARE(column(db, psid, "累计欠款").toDouble(), 10 + 3.67 - 1);
        QCOMPARE(column(db, psid, "日期").toString(), QString("2009年03月05日"));
        QCOMPARE(column(db, psid, "日期2").toString(), QString("2009-03-05"));
        // 送货地址 and 联系人 reach the note from the customer row through customerData.
        QCOMPARE(column(db, psid, "送货地址").toString(), QString("新地址"));
        QCOMPARE(column(db, psid, "联系人").toString(), QString("小李"));
        QCOMPARE(column(db, psid, "其它1").toString(), QString("批号7"));
    }

    // 上欠金额 and 本次收款 typed on the register are read as the entry page reads them.
    void registerMoneyEdits_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("accumulated"); // 上欠金额 10, 总金额 5, 本次收款 1 before
        // 1200.5 + 5 - 1 = 1204.5, because 累计欠款 is recomputed from the new 上欠金额.
        QTest::newRow("debt with separators") << "上欠金额" << QVariant("1,200.50") << true << QVariant(1200.5) << 1204.5;
        // A trailing 元 is accepted: 10 + 5 - 3 = 12.
        QTest::newRow("payment in 元") << "本次收款" << QVariant("3元") << true << QVariant(3.0) << 12.0;
        QTest::newRow("payment full-width") << "本次收款" << QVariant(QString::fromUtf8("２．５")) << true << QVariant(2.5) << 12.5;
        // An empty text stores null, which counts as 0 in the sum: 10 + 5 - 0 = 15.
        QTest::newRow("cleared payment") << "本次收款" << QVariant("") << true << QVariant() << 15.0;
        QTest::newRow("number from a spin box") << "上欠金额" << QVariant(7.25) << true << QVariant(7.25) << 11.25;
        // A refused text leaves both the stored value and 累计欠款 14 unchanged.
        QTest::newRow("words refused") << "本次收款" << QVariant("三块") << false << QVariant(1.0) << 14.0;
        // Unlike 1,200.50 above, a comma followed by two final digits is refused.
        QTest::newRow("decimal comma refused") << "上欠金额" << QVariant("12,50") << false << QVariant(10.0) << 14.0;
    }
    void registerMoneyEdits()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, typed);
        QFETCH(bool, accepted);
        QFETCH(QVariant, stored);
        // The fetched QString named column hides the helper NoteFixture::column, so the helper is
        // called by its full name below.
        const QString field = column;
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const qint64 psid = note(db, "D1", "甲", "未打印", {{"A", 5.0}},
                                 {{"上欠金额", 10.0}, {"本次收款", 1.0}, {"累计欠款", 14.0}});
        try {
            Register(db).editHeader(psid, field, typed);
            QVERIFY(accepted);
        } catch (const CoreError &error) {
            QVERIFY(!accepted);
            // The error text is the one MoneyText::refusal gives for the same typed text.
            QCOMPARE(error.userMessage(), MoneyText::refusal(typed.toString()));
        }
        const QVariant now = NoteFixture::column(db, psid, field);
        QCOMPARE(now.isNull(), stored.isNull());
        QCOMPARE(now.toDouble(), stored.toDouble());
        QTEST(NoteFixture::column(db, psid, "累计欠款").toDouble(), "accumulated");
    }

    void failedAmendmentWritesNothing()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const qint64 psid = note(db, "D1", "甲", "未打印", {{"A", 3.0}}, {{"备注", "旧"}});
        const qint64 spid = Sql::scalar(db, "SELECT spid FROM shdsp").toLongLong();
        // RefusedWrite makes each UPDATE of shd fail, so the header write fails inside the save.
        RefusedWrite::add(db, QStringLiteral("refuse_shd"), QStringLiteral("shd"), QStringLiteral("UPDATE"));
        try {
            // The save carries a line change along with the header change.
            Amendment(db).save(psid, {{"备注", "新"}}, {{spid, {{"数量", 8.0}, {"金额", 8.0}}}});
            QFAIL("save did not fail");
        } catch (const CoreError &error) {
            // The failure reaches the caller as a general save message, not the database error.
            QCOMPARE(error.userMessage(), QString("数据保存不成功！"));
        }
        // The quantity is still 3 and 备注 is still 旧, so the line change was undone along with the
        // failed header write.
        QCOMPARE(count(db, "SELECT SUM(数量) FROM shdsp"), 3);
        QCOMPARE(column(db, psid, "备注").toString(), QString("旧"));
    }
};

QTEST_GUILESS_MAIN(TestNoteLines)
#include "tst_notelines.moc"
