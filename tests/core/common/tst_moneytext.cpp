/*
 * Data-driven tests of MoneyText: read turns a clerk's typed amount into a Reading whose ok flag,
 * optional value and message are checked, and twoDecimals formats a double for display. Each
 * *_data slot feeds rows to the slot of the same name, which fetches them by column name. Typed
 * text falls into three outcomes: accepted with a value, blank input accepted with no value, and
 * refused with the message that refusal builds from the same text.
 */
#include "core/common/MoneyText.h"

#include <QtTest>
#include <cmath>

// Reading money as a clerk types it into 上欠金额 and 本次收款.
class TestMoneyText : public QObject
{
    Q_OBJECT

private slots:
    // Covers ASCII and full-width digits, separators and signs, and blanks around an optional
    // trailing 元; for example "１，２００．５０元" must read as 1200.5.
    void accepted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "1200.5" << 1200.5;
        QTest::newRow("two places") << "0.05" << 0.05;
        QTest::newRow("thousands separators") << "1,200.50" << 1200.5;
        QTest::newRow("millions") << "12,345,678.90" << 12345678.9;
        QTest::newRow("trailing 元") << "200元" << 200.0;
        QTest::newRow("元 after a blank") << " 1,200 元 " << 1200.0;
        QTest::newRow("full-width digits") << QString::fromUtf8("１２００") << 1200.0;
        QTest::newRow("full-width comma, point and 元") << QString::fromUtf8("１，２００．５０元") << 1200.5;
        QTest::newRow("ideographic blanks") << QString::fromUtf8("\u3000３００\u3000") << 300.0;
        QTest::newRow("negative: a credit") << "-35.5" << -35.5;
        QTest::newRow("full-width minus") << QString::fromUtf8("－１０") << -10.0;
        QTest::newRow("plus sign") << "+8" << 8.0;
        // -0 must give a positive zero; the signbit check in accepted catches a negative zero,
        // which compares equal to 0.0 and would pass QCOMPARE alone.
        QTest::newRow("minus zero is zero") << "-0" << 0.0;
    }
    void accepted()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        const MoneyText::Reading reading = MoneyText::read(text);
        // On a wrongful refusal the reading's own message becomes the failure text.
        QVERIFY2(reading.ok, qPrintable(reading.message));
        QVERIFY(reading.value.has_value());
        QCOMPARE(*reading.value, value);
        QVERIFY(!std::signbit(*reading.value) || value < 0);
        QVERIFY(reading.message.isEmpty());
    }

    // Lists, footers and printed notes always show two decimals, rounded to the nearest 分.
    void twoDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << 1200.0 << "1200.00";
        QTest::newRow("one place") << 1200.5 << "1200.50";
        // 0.006 is more than half a 分 above 3.00, so it rounds up to 3.01.
        QTest::newRow("below a fen rounds") << 3.006 << "3.01";
        QTest::newRow("negative") << -3.0 << "-3.00";
        QTest::newRow("zero") << 0.0 << "0.00";
        // An amount in the tens of billions must still print in fixed notation with two decimals,
        // never in exponent form.
        QTest::newRow("no exponent when large") << 12345678901.25 << "12345678901.25";
    }
    void twoDecimals()
    {
        QFETCH(double, value);
        QTEST(MoneyText::twoDecimals(value), "shown");
    }

    void emptyIsNoAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("ideographic blank") << QString::fromUtf8("\u3000");
    }
    // Blank-only text, including U+3000, is not an error: ok is true and there is simply no value.
    void emptyIsNoAmount()
    {
        QFETCH(QString, text);
        const MoneyText::Reading reading = MoneyText::read(text);
        QVERIFY(reading.ok);
        QVERIFY(!reading.value.has_value());
    }

    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "abc";
        // A comma followed by only two digits cannot be a thousands separator, so 12,50 is refused
        // instead of being read as 12.5 or 1250.
        QTest::newRow("decimal comma") << "12,50";
        QTest::newRow("misplaced separator") << "1,20,000";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("more than two places") << "1.005";
        QTest::newRow("other unit") << "200块";
        QTest::newRow("元 alone") << "元";
        QTest::newRow("元 in front") << "元200";
        QTest::newRow("words") << "两百";
        QTest::newRow("expression") << "100+50";
        QTest::newRow("exponent") << "1e3";
        QTest::newRow("point without digits") << "12.";
        QTest::newRow("sign alone") << "-";
        QTest::newRow("beyond a double's cents") << "12345678901234";
        QTest::newRow("ideographic full stop") << QString::fromUtf8("１２。５");
    }
    void refused()
    {
        QFETCH(QString, text);
        const MoneyText::Reading reading = MoneyText::read(text);
        QVERIFY(!reading.ok);
        QVERIFY(!reading.value.has_value());
        // The message quotes what was typed, so the clerk sees which box and text it means.
        QCOMPARE(reading.message, MoneyText::refusal(text));
        // The curly quotes wrap the trimmed text, so blanks typed around the amount do not appear
        // inside them.
        QVERIFY(reading.message.contains(QStringLiteral("“") + text.trimmed() + QStringLiteral("”")));
    }
};

QTEST_GUILESS_MAIN(TestMoneyText)
#include "tst_moneytext.moc"
