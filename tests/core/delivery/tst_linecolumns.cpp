/*
 * Checks that every column named by LineColumns::valueNames survives posting a working line
 * (cust_sp) into a note's lines (shdsp), saving lines through Register, and copying a note back to
 * the working lines. Each test gets a fresh TempDatabase and customer in init. distinctValues
 * gives each column its own value, so a column written to the wrong place shows up as a mismatch.
 * The last test ties LineColumns::isNumber to the declared REAL columns of both tables, on SQLite
 * or on a server.
 */
#include "DeliveryFixture.h"

#include "core/common/CoreError.h"
#include "core/delivery/LineColumns.h"
#include "core/delivery/Posting.h"
#include "core/delivery/Register.h"
#include "core/delivery/WorkingLines.h"
#include "support/TempDatabase.h"

#include <QtTest>

using namespace DeliveryFixture;

namespace {
const QString kCustomer = QStringLiteral("华南五金");
}

// A line keeps every one of its columns on the way: posted from the working lines into a note,
// edited in the register, and copied back from a note, which leaves only its order links behind.
class TestLineColumns : public QObject
{
    Q_OBJECT

private slots:
    // A new database per test, so lines and notes left by one test never reach the next.
    void init()
    {
        m_db.reset(new TempDatabase);
        m_psid = addCustomer(m_db->db(), kCustomer);
        setOption(m_db->db(), QStringLiteral("是否生成单号"), 1); // the number is taken as typed
    }
    void cleanup() { m_db.reset(); }

    void postingKeepsEveryColumn_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("printed") << true;
        QTest::newRow("saved") << false;
    }
    void postingKeepsEveryColumn()
    {
        QFETCH(bool, print);
        const QSqlDatabase db = m_db->db();
        // The line values are kept apart from values, which also carries customer name and psid,
        // so the comparison covers only line columns.
        const QVariantMap line = distinctValues(1);
        QVariantMap values = line;
        values.insert(QStringLiteral("客户名称"), kCustomer);
        values.insert(QStringLiteral("psid"), m_psid);
        insert(QStringLiteral("cust_sp"), values);

        Posting::Request request;
        request.customerPsid = m_psid;
        request.shownNumber = QStringLiteral("N1");
        request.date = QDate(2024, 5, 6);
        // Both print and save must copy every column; the shdsp row is looked up by the shown
        // number N1.
        const Posting::Result r = print ? Posting::print(db, request) : Posting::save(db, request);
        QCOMPARE(r.outcome, Posting::Outcome::Done);

        const QVariantMap stored = row(QStringLiteral("SELECT * FROM shdsp WHERE 送货单号 = 'N1'"));
        for (const QString &column : LineColumns::valueNames())
            QVERIFY2(stored.value(column) == line.value(column), qPrintable(column));
        QCOMPARE(stored.value(QStringLiteral("客户名称")).toString(), kCustomer);
    }

    void registerWritesEveryColumn()
    {
        const QSqlDatabase db = m_db->db();
        Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 客户名称, 状态) VALUES ('N2', :k, '未打印')"), {{":k", kCustomer}});
        const qint64 note = Sql::scalar(db, QStringLiteral("SELECT psid FROM shd WHERE 送货单号 = 'N2'")).toLongLong();
        Register notes(db);
        // newLine gives a line tied to note N2; each distinct value is laid over it before
        // saveLines writes it.
        Register::Line added = notes.newLine(note);
        const QVariantMap line = distinctValues(2);
        for (auto it = line.cbegin(); it != line.cend(); ++it)
            added.values.insert(it.key(), it.value());
        notes.saveLines(note, {added});

        const QVariantMap stored = row(QStringLiteral("SELECT * FROM shdsp WHERE 送货单号 = 'N2'"));
        for (const QString &column : LineColumns::valueNames())
            QVERIFY2(stored.value(column) == line.value(column), qPrintable(column));
    }

    void copiedNoteLeavesItsOrderLinksBehind()
    {
        const QSqlDatabase db = m_db->db();
        // The note belongs to another customer and is already printed, so the copy has to take its
        // lines across customers.
        Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 客户名称, 状态) VALUES ('N3', '别家', '已打印')"));
        QVariantMap values = distinctValues(3);
        values.insert(QStringLiteral("送货单号"), QStringLiteral("N3"));
        values.insert(QStringLiteral("客户名称"), QStringLiteral("别家"));
        insert(QStringLiteral("shdsp"), values);
        const qint64 note = Sql::scalar(db, QStringLiteral("SELECT psid FROM shd WHERE 送货单号 = 'N3'")).toLongLong();

        // Returns the number of lines copied, 1 here; they land in kCustomer's working lines.
        QCOMPARE(Register(db).copyToWorkingLines(note, kCustomer, QString()), 1);
        const QVariantMap copied = WorkingLines::load(db, {kCustomer, m_psid, QString()}).value(0);
        for (const QString &column : LineColumns::valueNames()) {
            // Order reference columns must come back NULL; every other column must equal what was
            // stored in shdsp.
            if (LineColumns::orderReferences().contains(column))
                QVERIFY2(copied.value(column).isNull(), qPrintable(column));
            else
                QVERIFY2(copied.value(column) == values.value(column), qPrintable(column));
        }
    }

    // Every line column can be written on a working line; nothing else can.
    void workingLineTakesEveryColumn()
    {
        const QSqlDatabase db = m_db->db();
        const int id = addLine(db, m_psid, kCustomer, QStringLiteral("A001"), 1, 2);
        const QVariantMap line = distinctValues(4);
        for (auto it = line.cbegin(); it != line.cend(); ++it) {
            // Columns that drive the arithmetic recompute others; each is read right after its own write.
            WorkingLines::setValue(db, id, it.key(), it.value());
            // Each column is read right after its write, since a later write may recompute it.
            QVERIFY2(Sql::scalar(db, QStringLiteral("SELECT %1 FROM cust_sp WHERE id = :id").arg(it.key()), {{":id", id}})
                         == it.value(),
                     qPrintable(it.key()));
        }
        // psid is not a line column, so setValue refuses it with CoreError.
        QVERIFY_THROWS_EXCEPTION(CoreError, WorkingLines::setValue(db, id, QStringLiteral("psid"), 0));
    }

    // Number columns are the REAL columns of both line tables: lists align and format them by this.
    void numberColumnsAreTheTablesNumbers()
    {
        for (const QString table : {QStringLiteral("cust_sp"), QStringLiteral("shdsp")}) {
            // The server keeps money in double precision where the file says REAL.
            QSqlQuery columns = TempDatabase::onServer()
                ? Sql::exec(m_db->db(), QStringLiteral("SELECT column_name, CASE data_type WHEN 'double precision' THEN 'REAL' "
                                                       "ELSE data_type END FROM information_schema.columns "
                                                       "WHERE table_schema = current_schema() AND table_name = :t"),
                            {{":t", table}})
                : Sql::exec(m_db->db(), QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table));
            int lineColumns = 0;
            while (columns.next()) {
                const QString name = columns.value(0).toString();
                // Other columns, such as ids and the customer name, are skipped and not counted.
                if (!LineColumns::valueNames().contains(name))
                    continue;
                ++lineColumns;
                QVERIFY2(LineColumns::isNumber(name) == (columns.value(1).toString() == QLatin1String("REAL")), qPrintable(name));
            }
            // The count equals the number of line columns, so every line column exists in the
            // table with the expected kind.
            QCOMPARE(lineColumns, LineColumns::values().size());
        }
        QVERIFY(!LineColumns::isNumber(QStringLiteral("客户名称")));
    }

private:
    // A different value in every line column, of the column's kind.
    static QVariantMap distinctValues(int seed)
    {
        QVariantMap values;
        int i = 0;
        for (const LineColumns::Column &column : LineColumns::values()) {
            ++i;
            // Numbers are seed * 100 + position + 0.25, e.g. seed 1, third column gives 103.25; a
            // quarter is exact in binary, so == compares reliably after storing.
            if (column.kind == LineColumns::Kind::Number)
                values.insert(column.name, seed * 100 + i + 0.25);
            else
                values.insert(column.name, QStringLiteral("%1-%2").arg(column.name).arg(seed));
        }
        return values;
    }

    void insert(const QString &table, const QVariantMap &values)
    {
        // Placeholders :v0, :v1, ... are bound in map order; keys() and the value loop both walk
        // the QMap in key order, so placeholder i meets column i.
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral(":v%1").arg(i);
        QSqlQuery query = Sql::prepare(m_db->db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                       .arg(table, values.keys().join(QStringLiteral(", ")),
                                                            marks.join(QStringLiteral(", "))));
        int i = 0;
        for (const QVariant &value : values)
            query.bindValue(marks.at(i++), value);
        Sql::execPrepared(query);
    }

    QVariantMap row(const QString &sql) const
    {
        QSqlQuery query = Sql::exec(m_db->db(), sql);
        // An empty map when no row matches, so every column comparison then fails by name.
        return query.next() ? Sql::rowMap(query) : QVariantMap();
    }

    std::unique_ptr<TempDatabase> m_db;
    int m_psid = 0;
};

QTEST_GUILESS_MAIN(TestLineColumns)
#include "tst_linecolumns.moc"
