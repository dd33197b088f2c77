#include "DeliveryFixture.h"

#include "core/db/ScaleIndexes.h"
#include "core/delivery/QuickInput.h"
#include "core/masterdata/ProductSearch.h"
#include "core/sample/SampleData.h"
#include "support/TempDatabase.h"

#include <QSet>
#include <QtTest>

using namespace DeliveryFixture;

namespace {

// The products whose quick-input columns contain text, as LIKE '%text%' reads it (ASCII letters in
// either case), worked out here without SQL.
QStringList containing(const QSqlDatabase &db, const QString &text)
{
    QStringList codes;
    QSqlQuery rows = Sql::exec(db, QStringLiteral("SELECT * FROM sp ORDER BY 编号"));
    while (rows.next()) {
        for (const QString &column : ProductSearch::quickColumns()) {
            if (rows.value(column).toString().contains(text, Qt::CaseInsensitive)) {
                codes << rows.value(QStringLiteral("商品编号")).toString();
                break;
            }
        }
    }
    return codes;
}

QStringList found(const QSqlDatabase &db, const QString &text)
{
    QStringList codes;
    for (const QuickInput::Match &match : QuickInput::find(db, text, QStringLiteral("售价1"), 100))
        codes << match.code;
    return codes;
}

// Every text of one or two characters found in the columns, a few in other case, and some in none.
QStringList shortTexts(const QSqlDatabase &db)
{
    QSet<QString> texts = {QStringLiteral("vv"), QStringLiteral("无有"), QStringLiteral("Z"), QStringLiteral("9q")};
    QSqlQuery rows = Sql::exec(db, QStringLiteral("SELECT * FROM sp"));
    while (rows.next()) {
        for (const QString &column : ProductSearch::quickColumns()) {
            const QString value = rows.value(column).toString();
            for (int i = 0; i < value.size(); ++i) {
                texts << value.mid(i, 1) << value.mid(i, 2) << value.mid(i, 2).toUpper() << value.mid(i, 1).toLower();
            }
        }
    }
    QStringList list(texts.begin(), texts.end());
    list.sort();
    return list;
}

} // namespace

// Quick input of one or two characters answers from the index of short pieces, and finds exactly
// the products the plain scan finds, however the products change.
class TestQuickInputIndex : public QObject
{
    Q_OBJECT

private:
    static void addProducts(const QSqlDatabase &db)
    {
        addProduct(db, {QStringLiteral("A001"), QStringLiteral("红苹果汁"), 5.5, 5.0, 3.0, 2.0, nullNumber(),
                        QStringLiteral("6901234567890"), QStringLiteral("hpgz"), QStringLiteral("xaqz")});
        addProduct(db, {QStringLiteral("a002"), QStringLiteral("红苹果酱"), 8, 7.5, 4, 3.5, nullNumber(), QString(),
                        QStringLiteral("HPGJ"), QString()});
        addProduct(db, {QStringLiteral("B100"), QStringLiteral("螺丝钉M6×30"), 0.1, 0.09, 0.05, 0.04, nullNumber(),
                        QString(), QStringLiteral("lsd"), QString()});
        addProduct(db, {QStringLiteral("C7"), QStringLiteral("铁"), 0.2, 0.18, 0.1, 0.08, nullNumber(), QString(),
                        QStringLiteral("t"), QString()});
        addProduct(db, {QStringLiteral("D6"), QStringLiteral("M6\"螺栓 长"), 0.3, 0.3, 0.1, 0.1, nullNumber(), QString(),
                        QStringLiteral("M6\"ls"), QString()});
        // Nothing but a code: every other column empty.
        Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号) VALUES ('E9')"));
    }

    static void compareEveryShortText(const QSqlDatabase &db)
    {
        for (const QString &text : shortTexts(db)) {
            const std::optional<BoundSql> statement = QuickInput::findStatement(db, text, QStringLiteral("售价1"));
            QVERIFY(statement);
            // Letters, digits and Chinese go through the file's index; anything else is scanned as before.
            // The server searches the table itself.
            const bool indexed = !ScaleIndexes::shortMatch(text).isEmpty() && !TempDatabase::onServer();
            QVERIFY2(statement->sql.contains(QStringLiteral("sp_short_search MATCH")) == indexed, qPrintable(text));
            QCOMPARE(found(db, text), containing(db, text));
        }
    }

private slots:
    void shortTextsFindWhatTheScanFinds()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        addProducts(db);
        compareEveryShortText(db);
    }

    void indexFollowsProductChanges()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        addProducts(db);
        QCOMPARE(found(db, QStringLiteral("苹")), (QStringList{QStringLiteral("A001"), QStringLiteral("a002")}));

        Sql::exec(db, QStringLiteral("UPDATE sp SET 名称 = '青梅', 拼音码 = 'qm' WHERE 商品编号 = 'A001'"));
        Sql::exec(db, QStringLiteral("DELETE FROM sp WHERE 商品编号 = 'C7'"));
        Sql::exec(db, QStringLiteral("UPDATE sp SET 库存 = 3, 售价 = 9 WHERE 商品编号 = 'a002'"));
        Sql::exec(db, QStringLiteral("UPDATE sp SET 条码 = 'QM77' WHERE 商品编号 = 'E9'"));
        addProduct(db, {QStringLiteral("F1"), QStringLiteral("苹果醋"), 1, 1, 1, 1, nullNumber(), QString(),
                        QStringLiteral("pgc"), QString()});
        QCOMPARE(found(db, QStringLiteral("苹")), (QStringList{QStringLiteral("a002"), QStringLiteral("F1")}));
        QCOMPARE(found(db, QStringLiteral("青梅")), QStringList{QStringLiteral("A001")});
        QCOMPARE(found(db, QStringLiteral("铁")), QStringList{});
        QCOMPARE(found(db, QStringLiteral("qm")), (QStringList{QStringLiteral("A001"), QStringLiteral("E9")}));
        compareEveryShortText(db);
    }

    // On the server a text of three or more characters is looked up in the trigram indexes, not found by
    // walking every product in key order, and the matches still come in key order.
    void serverLooksLongerTextsUpInItsIndexes()
    {
        if (!TempDatabase::onServer())
            QSKIP("the file's longer texts go through its full-text index, checked by the quick input's plan tests");
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        SampleData::Scale scale;
        scale.products = 3000;
        SampleData::generate(db, scale);
        Sql::exec(db, QStringLiteral("ANALYZE sp"));
        const QString rare = Sql::scalar(db, QStringLiteral("SELECT 商品编号 FROM sp ORDER BY 编号 DESC LIMIT 1")).toString();
        for (const QString &text : {rare, QStringLiteral("不锈钢"), QStringLiteral("没有的")}) {
            const std::optional<BoundSql> statement = QuickInput::findStatement(db, text, QStringLiteral("售价1"), 2);
            QVERIFY(statement);
            // The server prepares no EXPLAIN: the test's own texts go in as literals.
            QString sql = statement->fullText();
            for (const auto &[name, value] : statement->values)
                sql.replace(QRegularExpression(name + QStringLiteral("\\b")),
                            u'\'' + value.toString().replace(u'\'', QStringLiteral("''")) + u'\'');
            QSqlQuery plan = Sql::exec(db, QStringLiteral("EXPLAIN ") + sql);
            QString lines;
            while (plan.next())
                lines += plan.value(0).toString() + u'\n';
            QVERIFY2(!lines.contains(QStringLiteral("sp_pkey")), qPrintable(lines));
            QCOMPARE(found(db, text), containing(db, text).mid(0, 100));
        }
    }

    // The index covers exactly the columns the quick input searches: a column added to the search
    // alone would be missed by it.
    void indexCoversTheSearchedColumns()
    {
        QCOMPARE(ScaleIndexes::shortSearchColumns(), ProductSearch::quickColumns());
    }

    void shortMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("match");
        QTest::newRow("one letter begins a piece") << "a" << "\"a\"*";
        QTest::newRow("two characters are a piece") << "苹果" << "\"苹果\"";
        QTest::newRow("digits") << "69" << "\"69\"";
        QTest::newRow("three are the trigram index's") << "abc" << "";
        QTest::newRow("wildcard") << "a%" << "";
        QTest::newRow("underscore") << "_" << "";
        QTest::newRow("quote") << "6\"" << "";
        QTest::newRow("symbol") << "×3" << "";
        QTest::newRow("blank") << " a" << "";
        QTest::newRow("empty") << "" << "";
    }
    void shortMatch()
    {
        QFETCH(QString, text);
        QTEST(ScaleIndexes::shortMatch(text), "match");
    }
};

QTEST_GUILESS_MAIN(TestQuickInputIndex)
#include "tst_quickinputindex.moc"
