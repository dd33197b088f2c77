/*
 * Tests routines shared across the program: amounts in Chinese capital words, pinyin initials by
 * GB2312 code ranges and by most common reading, decimal rounding, note date texts, delivery-note
 * numbering against the djno counter row and the notes in shd, and the work log with its pruning.
 * Database tests each build a TempDatabase, set the stored counter or settings with SQL, call the
 * routine and read the tables back. Numbering::next proposes a number from a rule,
 * checkBeforeStore reconciles it with the counter just before the note is stored, and advance then
 * moves the counter on; numberingPastTenThousandShowsFreeNumbers calls them in that order.
 */
#include "core/common/AmountInWords.h"
#include "core/common/CoreError.h"
#include "core/common/DateTexts.h"
#include "core/common/Numbering.h"
#include "core/common/PinyinInitials.h"
#include "core/common/ReadingInitials.h"
#include "core/common/Rounding.h"
#include "core/common/WorkLog.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "support/TempDatabase.h"

#include <QRegularExpression>
#include <QtTest>

#include <iconv.h>

namespace {

// The character of a two-byte GB2312 code, decoded by iconv, as the routine reads it.
QString fromGb2312(unsigned code)
{
    // If no GB2312 converter can be opened, every code decodes as empty; the level-two loop would
    // then count none and fail its 3008 check.
    iconv_t cd = iconv_open("UTF-8", "GB2312");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // The high byte goes first, as in a two-byte GB2312 code; for example, 0xD1A1 becomes the
    // bytes D1 then A1.
    char in[2] = {char(code >> 8), char(code & 0xFF)};
    char out[8];
    char *inPtr = in;
    char *outPtr = out;
    size_t inLeft = 2;
    size_t outLeft = sizeof out;
    // The conversion must succeed and use both bytes; a code with no character fails here and
    // yields an empty string. Eight output bytes are enough for one UTF-8 character, which takes
    // at most four.
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(cd);
    return ok ? QString::fromUtf8(out, int(sizeof out - outLeft)) : QString();
}

} // namespace

class TestSharedRoutines : public QObject
{
    Q_OBJECT

private slots:
    void amountInWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << 0.0 << "零圆整";
        QTest::newRow("five fen") << 0.05 << "伍分";
        QTest::newRow("five jiao") << 0.5 << "伍角整";
        QTest::newRow("one") << 1.0 << "壹圆整";
        QTest::newRow("1.05") << 1.05 << "壹圆零伍分";
        QTest::newRow("1.25") << 1.25 << "壹圆贰角伍分";
        QTest::newRow("ten") << 10.0 << "壹拾圆整";
        // A run of zeros inside the number is spoken as a single 零: 10005 has three zeros between
        // 壹万 and 伍, but only one 零 appears.
        QTest::newRow("10005") << 10005.0 << "壹万零伍圆整";
        QTest::newRow("100500") << 100500.0 << "壹拾万零伍佰圆整";
        QTest::newRow("100000005") << 100000005.0 << "壹亿零伍圆整";
        // 1999.999 is first rounded to the 分, giving 2000.00, so no 角 or 分 remain and the words
        // end in 整.
        QTest::newRow("fraction carries") << 1999.999 << "贰仟圆整";
        QTest::newRow("zeros inside group") << 1005.0 << "壹仟零伍圆整";
        QTest::newRow("trailing zeros") << 1500.0 << "壹仟伍佰圆整";
        QTest::newRow("0.29 binary") << 0.29 << "贰角玖分";
        // 1,000,000,000,000 is ten thousand 亿, so 万 is followed directly by 亿, and the empty
        // groups below add nothing.
        QTest::newRow("empty yi group") << 1000000000000.0 << "壹万亿圆整";
        QTest::newRow("hundred million plus ten thousand") << 100010000.0 << "壹亿零壹万圆整";
        QTest::newRow("all four groups") << 1234567890123456.0 << "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌亿玖仟零壹拾贰万叁仟肆佰伍拾陆圆整";
        // From 1e16 on there is no unit large enough, so of returns the figures with two decimals;
        // 1e300 must do the same without integer overflow.
        QTest::newRow("beyond units: plain figures") << 1e16 << "10000000000000000.00";
        QTest::newRow("far beyond: no overflow") << 1e300 << QString::number(1e300, 'f', 2);
    }
    void amountInWords()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(AmountInWords::of(amount), words);
    }

    void amountWithCurrencyPrefix()
    {
        QCOMPARE(AmountInWords::withCurrencyPrefix(12.5), QStringLiteral("人民币壹拾贰圆伍角整"));
        // A negative amount gets 负 after the prefix and is then spelt as its absolute value.
        QCOMPARE(AmountInWords::withCurrencyPrefix(-3), QStringLiteral("人民币负叁圆整"));
        QCOMPARE(AmountInWords::withCurrencyPrefix(0), QStringLiteral("人民币零圆整"));
    }

    void pinyinInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("mixed") << "红苹果汁500ml" << "hpgz500ml";
        QTest::newRow("latin case kept") << "ABC啊def" << "ABCadef";
        QTest::newRow("punctuation kept") << "a-b (c)" << "a-b (c)";
        // The full-width comma has no initial and becomes a blank, while ASCII letters and digits
        // pass through unchanged.
        QTest::newRow("full-width sign blank") << "螺丝，M6" << "ls M6";
        QTest::newRow("level-2 character blank") << "丂" << " ";
        // The emoji is two UTF-16 units yet yields a single blank, so the routine works per
        // character, not per unit.
        QTest::newRow("outside GBK blank") << "😀x" << " x";
        QTest::newRow("empty") << "" << "";
    }
    void pinyinInitials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(PinyinInitials::of(name), initials);
    }

    // The edges of the table, including x ending at D188 as the program always had it.
    void pinyinRangeEdges_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("letter");
        // Codes just outside the first and last ranges map to a blank; inside, each letter's range
        // starts right after the previous one ends, as B0C4 for a and B0C5 for b show.
        QTest::newRow("before a") << 0xB0A0u << " ";
        QTest::newRow("a from") << 0xB0A1u << "a";
        QTest::newRow("a to") << 0xB0C4u << "a";
        QTest::newRow("b from") << 0xB0C5u << "b";
        QTest::newRow("h from") << 0xB9FEu << "h";
        QTest::newRow("x to") << 0xD188u << "x";
        QTest::newRow("y from") << 0xD189u << "y";
        QTest::newRow("D1B8 is y") << 0xD1B8u << "y";
        QTest::newRow("z to") << 0xD7F9u << "z";
        QTest::newRow("after z") << 0xD7FAu << " ";
    }
    void pinyinRangeEdges()
    {
        QFETCH(uint, code);
        QFETCH(QString, letter);
        // initialOfGbkCode returns one character, which is wrapped in QString to compare with the
        // data.
        QCOMPARE(QString(PinyinInitials::initialOfGbkCode(code)), letter);
    }

    // Initials by each character's most common reading, in the routine's shape.
    void readingInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // These lie outside the range the code table covers, yet each still gets a letter from its
        // reading.
        QTest::newRow("level-2 and other GBK characters") << "鑫淼喆琪" << "xmzq";
        QTest::newRow("x/y boundary") << "学雪" << "xx";
        QTest::newRow("level-1 as the routine") << "红苹果汁500ml" << "hpgz500ml";
        QTest::newRow("latin case kept") << "ABC啊def" << "ABCadef";
        QTest::newRow("full-width sign blank") << "螺丝，M6" << "ls M6";
        // Characters with several readings take the most common one: 重 gives z and 乐 gives l.
        QTest::newRow("most common reading") << "重量快乐" << "zlkl";
        QTest::newRow("compatibility ideograph") << QString(QChar(0xF92C)) << "l"; // 郎
        // U+20000 lies beyond the BMP and still gets an initial, so a surrogate pair is read as
        // one character.
        QTest::newRow("beyond the BMP") << QString::fromUcs4(U"\U00020000x") << "hx";
        QTest::newRow("no reading blank") << "😀x" << " x";
        QTest::newRow("empty") << "" << "";
    }
    void readingInitials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(ReadingInitials::of(name), initials);
    }

    // Only ASCII text can stand in initials, so searches leave them out for other text.
    void readingInitialsCanContain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("can");
        QTest::newRow("letters") << "xhpj" << true;
        // % and _ are allowed so that search patterns carrying wildcards can still be matched
        // against initials.
        QTest::newRow("wildcards and digits") << "x%_5" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("Chinese") << "雪花" << false;
        QTest::newRow("mixed") << "x花" << false;
        QTest::newRow("full-width letter") << "ｘ" << false;
    }
    void readingInitialsCanContain()
    {
        QFETCH(QString, text);
        QTEST(ReadingInitials::canContain(text), "can");
        // Whatever of() makes is ASCII, for any name.
        QVERIFY(ReadingInitials::canContain(ReadingInitials::of(text + QStringLiteral("鑫😀ｘ"))));
    }

    // Where the routine is wrong or blank, the readings give the initial: the characters of
    // D1A1–D1B8 read x (the routine sends them to y), and every level-2 character has a letter.
    void readingInitialsWhereTheRoutineFails()
    {
        QStringList wrong;
        int band = 0;
        for (unsigned code = 0xD1A1; code <= 0xD1B8; ++code) {
            const QString character = fromGb2312(code);
            QCOMPARE(PinyinInitials::of(character), QStringLiteral("y"));
            if (ReadingInitials::of(character) != QLatin1String("x"))
                wrong << character;
            ++band;
        }
        // The loop covers 0xD1B8 − 0xD1A1 + 1 = 24 codes. Each of them must decode, because of()
        // on an empty string could not give y.
        QCOMPARE(band, 24);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));

        int levelTwo = 0;
        // Level two spans rows D8 to F7 and cells A1 to FE, which is 32 rows of 94 cells.
        for (unsigned row = 0xD8; row <= 0xF7; ++row) {
            for (unsigned cell = 0xA1; cell <= 0xFE; ++cell) {
                const QString character = fromGb2312(row << 8 | cell);
                if (character.isEmpty())
                    continue; // unassigned code
                ++levelTwo;
                QCOMPARE(PinyinInitials::of(character), QStringLiteral(" "));
                // A level-two character must get exactly one lowercase letter from the readings;
                // anything else is collected for the failure message.
                const QString initial = ReadingInitials::of(character);
                if (initial.size() != 1 || initial.at(0) < u'a' || initial.at(0) > u'z')
                    wrong << character;
            }
        }
        // 32 × 94 = 3008, so every cell of those rows must have decoded to a character.
        QCOMPARE(levelTwo, 3008); // GB2312 level 2
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
    }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        // Ties round half to even: 0.125 is exact in binary and goes down to 0.12, while 0.135
        // goes up to 0.14.
        QTest::newRow("tie down to even") << 0.125 << 2 << 0.12;
        QTest::newRow("tie up to even") << 0.135 << 2 << 0.14;
        // The tie is judged on the decimal value as written. 1.005 and 2.675 are stored just below
        // those values in binary, yet they round as ties, to 1.00 and 2.68 by the even rule.
        QTest::newRow("decimal tie 1.005") << 1.005 << 2 << 1.0;
        QTest::newRow("decimal tie 2.675") << 2.675 << 2 << 2.68;
        QTest::newRow("not a tie") << 2.6751 << 2 << 2.68;
        QTest::newRow("negative tie") << -0.125 << 2 << -0.12;
        QTest::newRow("four places tie") << 1.00005 << 4 << 1.0;
        QTest::newRow("four places") << 11.111149 << 4 << 11.1111;
        // 3.3 * 3 is 9.899999999999999 in binary and must still come out as 9.9.
        QTest::newRow("product of price and qty") << 3.3 * 3 << 2 << 9.9;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(roundTo(value, decimals), expected);
    }

    void dateTexts()
    {
        // Month and day are zero-padded to two digits.
        QCOMPARE(DateTexts::noteDate(QDate(2010, 5, 6)), QStringLiteral("2010年05月06日"));
        QCOMPARE(DateTexts::noteDate(QDate(2026, 12, 13)), QStringLiteral("2026年12月13日"));
        const QStringList names = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期天"};
        for (int i = 0; i < 7; ++i) // 2026-12-14 is a Monday
            QCOMPARE(DateTexts::weekdayName(QDate(2026, 12, 14).addDays(i)), names.at(i));
    }

    // The worked examples of the numbering rules, today being 2010-05-06.
    void numbering_data()
    {
        // Each row sets djno's stored prefix and counter and today's notes in shd, then expects
        // the number shown and the prefix and counter left in djno.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<int>("storedCounter");
        QTest::addColumn<QStringList>("notesToday");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("dateAfter");
        QTest::addColumn<int>("counterAfter");
        // A stored month older than today's restarts the counter: 201004 with 57 becomes 201005
        // with 1, and 2010050001 is shown.
        QTest::newRow("monthly, new month") << "每月从1开始" << "" << "201004" << 57 << QStringList() << "2010050001" << "201005" << 1;
        // The number shown is one above today's highest note, 0001 to 0002, and the counter is
        // stored as 2.
        QTest::newRow("monthly, note today") << "每月从1开始" << "" << "201005" << 2 << QStringList{"2010050001"} << "2010050002" << "201005" << 2;
        QTest::newRow("daily, new day") << "每天从1开始" << "" << "20100505" << 9 << QStringList() << "201005060001" << "20100506" << 1;
        QTest::newRow("running") << "分月累加" << "" << "any" << 123 << QStringList() << "2010050123" << "any" << 123;
        QTest::newRow("custom prefix") << "自定前缀" << "SH" << "any" << 12345 << QStringList() << "SH12345" << "any" << 12345;
        QTest::newRow("counter 9999 continues to 10000") << "每月从1开始" << "" << "201005" << 9998 << QStringList{"2010059999"} << "20100510000" << "201005" << 10000;
        // No note is dated today, so the stored counter 40 is used as it is; yesterday's
        // 2010059990 in the same month is ignored.
        QTest::newRow("highest of today, not of the month") << "每月从1开始" << "" << "201005" << 40 << QStringList() << "2010050040" << "201005" << 40;
        // The stored month is later than today's, so the prefix is not moved back and the counter
        // carries on at 7.
        QTest::newRow("clock put back keeps stored prefix") << "每月从1开始" << "" << "201006" << 7 << QStringList() << "2010060007" << "201006" << 7;
        // Running numbering takes today's highest note, 0011, so it shows 0012 and stores 12,
        // leaving the stored date as it was.
        QTest::newRow("running uses today's highest") << "分月累加" << "" << "" << 5 << QStringList{"2010050011", "2010050009"} << "2010050012" << "" << 12;
        // Counters compared as numbers: 10000 follows 9999, whatever the text order says.
        QTest::newRow("monthly, 10000 stored after 9999") << "每月从1开始" << "" << "201005" << 10001 << QStringList{"2010059999", "20100510000"} << "20100510001" << "201005" << 10001;
        // The highest today is 10011, not 9998, which sorts last as text, so 10012 is shown and
        // stored.
        QTest::newRow("daily, beyond 10000") << "每天从1开始" << "" << "20100506" << 3 << QStringList{"201005069998", "2010050610011", "2010050610009"} << "2010050610012" << "20100506" << 10012;
        QTest::newRow("running, 10000 is today's highest") << "分月累加" << "" << "" << 7 << QStringList{"20100510000", "2010059999"} << "20100510001" << "" << 10001;
        // Today's SH10000 outranks SH9999, so the stored counter of 1 is passed over and SH10001
        // follows.
        QTest::newRow("custom prefix, 10000 after 9999") << "自定前缀" << "SH" << "" << 1 << QStringList{"SH9999", "SH10000"} << "SH10001" << "" << 10001;
    }
    void numbering()
    {
        QFETCH(QString, rule);
        QFETCH(QString, custom);
        QFETCH(QString, storedDate);
        QFETCH(int, storedCounter);
        QFETCH(QStringList, notesToday);
        QFETCH(QString, shown);
        QFETCH(QString, dateAfter);
        QFETCH(int, counterAfter);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QDate today(2010, 5, 6);
        Sql::exec(db, QStringLiteral("UPDATE djno SET 送货单日期 = :d, 送货单号 = :n"), {{":d", storedDate}, {":n", storedCounter}});
        for (const QString &number : notesToday)
            Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 日期2) VALUES (:n, :d)"), {{":n", number}, {":d", "2010-05-06"}});
        // A note of another day never counts as today's.
        Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 日期2) VALUES ('2010059990', '2010-05-05')"));
        const auto result = Numbering::next(db, rule, custom, today);
        QVERIFY(result.has_value());
        QCOMPARE(result->number, shown);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 送货单日期 FROM djno")).toString(), dateAfter);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 送货单号 FROM djno")).toInt(), counterAfter);
        // For running numbering, next also returns today's highest number, empty when there is
        // none; each such row lists its highest note first.
        if (rule == QStringLiteral("分月累加"))
            QCOMPARE(result->highestToday.toString(), notesToday.isEmpty() ? QString() : notesToday.first());
    }

    // A clerk printing past the 9,999th note of a day: every number shown is free.
    void numberingPastTenThousandShowsFreeNumbers_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("custom");
        QTest::newRow("monthly") << "每月从1开始" << "";
        QTest::newRow("daily") << "每天从1开始" << "";
        QTest::newRow("running") << "分月累加" << "";
        QTest::newRow("custom prefix") << "自定前缀" << "NO";
    }
    void numberingPastTenThousandShowsFreeNumbers()
    {
        QFETCH(QString, rule);
        QFETCH(QString, custom);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QDate today(2010, 5, 6);
        // The stored prefix already matches today, so the counter continues from 9997 without a
        // reset.
        Sql::exec(db, QStringLiteral("UPDATE djno SET 送货单日期 = :d, 送货单号 = 9997"),
                  {{":d", Numbering::prefix(rule, custom, today)}});
        QStringList stored;
        // Six rounds take the counter through 9997, 9998, 9999, 10000, 10001 and 10002. Each shown
        // number must be new and must pass checkBeforeStore unchanged, and it is stored before
        // advance.
        for (int i = 0; i < 6; ++i) {
            const auto shown = Numbering::next(db, rule, custom, today);
            QVERIFY(shown.has_value());
            QVERIFY2(!stored.contains(shown->number), qPrintable(shown->number + QStringLiteral(" is already stored")));
            const QString number = Numbering::checkBeforeStore(db, shown->number);
            QCOMPARE(number, shown->number);
            Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 日期2) VALUES (:n, '2010-05-06')"), {{":n", number}});
            Numbering::advance(db);
            stored << number;
        }
        QCOMPARE(stored.last(), Numbering::prefix(rule, custom, today) + QStringLiteral("10002"));
    }

    // Today's highest number is found through the date index, not by reading every note.
    void highestTodayUsesTheDateIndex()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        {
            TransactionGuard guard(db);
            QSqlQuery insert = Sql::prepare(db, QStringLiteral("INSERT INTO shd (送货单号, 日期2) VALUES (:n, :d)"));
            // 400 days of 50 notes each, with counters running on across days: day d holds d*50+1
            // to d*50+50, prefixed by that day's year and month.
            for (int day = 0; day < 400; ++day) {
                const QDate date = QDate(2009, 1, 1).addDays(day);
                for (int n = 1; n <= 50; ++n) {
                    insert.bindValue(QStringLiteral(":n"), date.toString(QStringLiteral("yyyyMM")) + Numbering::counterText(day * 50 + n));
                    insert.bindValue(QStringLiteral(":d"), date.toString(Qt::ISODate));
                    Sql::execPrepared(insert);
                }
            }
            guard.commit();
        }
        // ANALYZE gives the SQLite planner statistics, so its plan reflects a table of this size.
        Sql::exec(db, QStringLiteral("ANALYZE"));
        // The query plan checked is the file's own; the number found is checked on a server too.
        if (!TempDatabase::onServer()) {
            // In SQLite's EXPLAIN QUERY PLAN output, column 3 is the detail text of each step.
            QSqlQuery plan = Sql::exec(db, QStringLiteral("EXPLAIN QUERY PLAN ") + Numbering::highestTodaySql(),
                                       {{":today", QStringLiteral("2009-06-01")}});
            QStringList steps;
            while (plan.next())
                steps << plan.value(3).toString();
            const QString text = steps.join(u'\n');
            // Whichever index leads with 日期2 serves it.
            static const QRegularExpression dateIndex(QStringLiteral("USING (COVERING )?INDEX \\w+ \\(日期2=\\?\\)"));
            QVERIFY2(text.contains(dateIndex), qPrintable(text));
            // A step reading SCAN shd would mean the whole table is read.
            QVERIFY2(!text.contains(QStringLiteral("SCAN shd")), qPrintable(text));
        }
        // The queried day is 151 days after the first, so its notes end at counter 151*50+50 =
        // 7600, which is that day's highest.
        QCOMPARE(Sql::scalar(db, Numbering::highestTodaySql(), {{":today", QStringLiteral("2009-06-01")}}).toString(),
                 QStringLiteral("200906") + Numbering::counterText(151 * 50 + 50));
    }

    void numberingRefusesNonNumericTail()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("UPDATE djno SET 送货单日期 = '201005', 送货单号 = 8"));
        Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 日期2) VALUES ('201005ABCD', '2010-05-06')"));
        // The note 201005ABCD has today's date and its tail cannot be read as a counter, so next
        // throws. djno keeps 8, which shows nothing was written first.
        QVERIFY_THROWS_EXCEPTION(CoreError, Numbering::next(db, Numbering::monthly, QString(), QDate(2010, 5, 6)));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 送货单号 FROM djno")).toInt(), 8);
    }

    void numberingWithoutRuleGivesNothing()
    {
        TempDatabase temp;
        QVERIFY(!Numbering::next(temp.db(), QString(), QString(), QDate(2010, 5, 6)).has_value());
        // An empty rule, or one that is not a known rule, gives no number at all rather than an
        // error.
        QVERIFY(!Numbering::next(temp.db(), QStringLiteral("每年"), QString(), QDate(2010, 5, 6)).has_value());
    }

    void checkBeforeStore_data()
    {
        QTest::addColumn<QString>("shownNumber");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("stored");
        QTest::newRow("matches") << "2010050007" << 7 << "2010050007";
        // When the counter has moved past the shown number, the stored number takes the counter:
        // 0007 becomes 0009 and the prefix is kept.
        QTest::newRow("stale number takes counter") << "2010050007" << 9 << "2010050009";
        QTest::newRow("five-digit counter kept") << "20100510000" << 10000 << "20100510000";
        // The tail grows from four to five digits when the counter reaches 10000.
        QTest::newRow("four to five digits") << "2010059999" << 10000 << "20100510000";
        // After a custom prefix the counter is also padded to four digits.
        QTest::newRow("custom prefix") << "SH0003" << 4 << "SH0004";
    }
    void checkBeforeStore()
    {
        QFETCH(QString, shownNumber);
        QFETCH(int, counter);
        QFETCH(QString, stored);
        TempDatabase temp;
        Sql::exec(temp.db(), QStringLiteral("UPDATE djno SET 送货单号 = :n"), {{":n", counter}});
        QCOMPARE(Numbering::checkBeforeStore(temp.db(), shownNumber), stored);
    }

    void checkBeforeStoreRefusesNonNumericTail()
    {
        TempDatabase temp;
        // A tail that is not digits cannot be compared with the counter, so the call throws.
        QVERIFY_THROWS_EXCEPTION(CoreError, Numbering::checkBeforeStore(temp.db(), QStringLiteral("SH-ABC")));
    }

    void advanceCounter()
    {
        TempDatabase temp;
        // A NULL counter counts as 0, so two advances leave 2.
        Sql::exec(temp.db(), QStringLiteral("UPDATE djno SET 送货单号 = NULL"));
        Numbering::advance(temp.db());
        Numbering::advance(temp.db());
        QCOMPARE(Sql::scalar(temp.db(), QStringLiteral("SELECT 送货单号 FROM djno")).toInt(), 2);
    }

    void workLogWriteAndPrune_data()
    {
        QTest::addColumn<bool>("pruneOn");
        QTest::addColumn<QVariant>("keepDays");
        QTest::addColumn<int>("remaining");
        // Rows are written now, 30 days and one hour ago, 31 days ago and 400 days ago.
        QTest::newRow("pruning off keeps all") << false << QVariant(30) << 4;
        // Keeping 30 days leaves 2 rows: the row 30 days and one hour old survives, while the
        // 31-day one is removed.
        QTest::newRow("keep 30 days") << true << QVariant(30) << 2;
        // Keeping 0 days leaves only the row written now.
        QTest::newRow("keep 0 days") << true << QVariant(0) << 1;
        // An unset retention is no order to delete.
        QTest::newRow("unset retention keeps all") << true << QVariant(QMetaType(QMetaType::Int)) << 4;
        QTest::newRow("negative retention keeps all") << true << QVariant(-5) << 4;
    }
    void workLogWriteAndPrune()
    {
        QFETCH(bool, pruneOn);
        QFETCH(QVariant, keepDays);
        QFETCH(int, remaining);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QDateTime now(QDate(2026, 12, 13), QTime(9, 0));
        WorkLog::write(db, "Admin", "打印送货单-打印", now);
        WorkLog::write(db, "Admin", "报表设计", now.addDays(-30).addSecs(-3600));
        WorkLog::write(db, "Admin", "报表设计", now.addDays(-31));
        WorkLog::write(db, "Admin", "报表设计", now.addDays(-400));
        // 清除日志 switches pruning on and 保留天数 holds the days kept; both are set on every 销货单位 row.
        Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET 清除日志 = :on, 保留天数 = :days"), {{":on", pruneOn ? 1 : 0}, {":days", keepDays}});
        WorkLog::prune(db, now);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM wlog")).toInt(), remaining);
        // Whatever is pruned, the newest row must remain with its action and user intact.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 操作 FROM wlog ORDER BY 日期 DESC")).toString(), QStringLiteral("打印送货单-打印"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 用户 FROM wlog ORDER BY 日期 DESC")).toString(), QStringLiteral("Admin"));
    }
};

QTEST_GUILESS_MAIN(TestSharedRoutines)
#include "tst_sharedroutines.moc"
