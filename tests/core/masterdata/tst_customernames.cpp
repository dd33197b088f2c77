/*
 * Checks the one customer-name rule in CustomerNames against a fresh TempDatabase for each test.
 * holder finds the customer already using a name, comparing typed and stored names trimmed and
 * whole, and can skip one psid. requireFree throws a CoreError whose user message names that
 * holder with its code and address. sharedNameRefusal reports twins of one name, and sortedNames
 * fills a choice box. init empties cust and seeds three customers, and the holder data rows refer
 * to them by the codes 1 and 3.
 */
#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/masterdata/CustomerNames.h"
#include "support/TempDatabase.h"

#include <QtTest>

// The one check of a customer name that the tree, the customer list and the import share.
class TestCustomerNames : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test function gets a new temporary database, so inserts made by one test never
        // reach the next; cleanup drops it again.
        m_db.reset(new TempDatabase);
        const QSqlDatabase db = m_db->db();
        // Emptying cust first makes the three seeded customers the only ones, so holder results
        // and the sortedNames list are exact.
        Sql::exec(db, QStringLiteral("DELETE FROM cust"));
        m_south = add(QStringLiteral("华南五金"), QStringLiteral("K001"), QStringLiteral("东莞长安"));
        // Written before names were trimmed.
        m_padded = add(QStringLiteral(" 华北五金  "), QString(), QString());
        // 五金店 contains 五金 but is not it, which the "part is not same" row relies on; it is also
        // the psid excepted by code 3.
        m_plain = add(QStringLiteral("五金店"), QString(), QString());
    }
    void cleanup() { m_db.reset(); }

    void holder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("except"); // 0: a new customer
        QTest::addColumn<QString>("found"); // empty: the name is free
        QTest::newRow("same name") << "华南五金" << 0 << "华南五金";
        QTest::newRow("typed with blanks") << "  华南五金 " << 0 << "华南五金";
        // found is the name as stored, so the padded row comes back with its blanks: " 华北五金  ",
        // although the search was made without them.
        QTest::newRow("stored with blanks") << "华北五金" << 0 << " 华北五金  ";
        QTest::newRow("similar is not same") << "华南五金店" << 0 << "";
        QTest::newRow("part is not same") << "五金" << 0 << "";
        // Excepting m_south frees its own name, even typed with a trailing blank, as renaming a
        // customer to its own name needs.
        QTest::newRow("own name on rename") << "华南五金 " << 1 << "";
        // Excepting m_plain still finds m_south, because only the excepted psid is ignored.
        QTest::newRow("another's name on rename") << "华南五金" << 3 << "华南五金";
        // A name that is blank after trimming is held by no one.
        QTest::newRow("empty") << "  " << 0 << "";
    }
    void holder()
    {
        QFETCH(QString, name);
        QFETCH(int, except);
        QFETCH(QString, found);
        // Code 1 skips m_south, code 3 skips m_plain, and 0 passes no exception.
        const std::optional<int> exceptPsid = except == 1 ? std::optional<int>(m_south)
                                            : except == 3 ? std::optional<int>(m_plain)
                                                          : std::nullopt;
        const auto holder = CustomerNames::holder(m_db->db(), name, exceptPsid);
        // has_value must match whether a holder is expected; when one is found, its stored name is
        // compared.
        QCOMPARE(holder.has_value(), !found.isEmpty());
        if (holder)
            QCOMPARE(holder->name, found);
    }

    void messagesNameTheExistingCustomer()
    {
        const QSqlDatabase db = m_db->db();
        try {
            CustomerNames::requireFree(db, QStringLiteral("华南五金"));
            QFAIL("a taken name must be refused");
        } catch (const CoreError &e) {
            // With code and address present, both appear in the message, in parentheses after the
            // name.
            QCOMPARE(e.userMessage(), QStringLiteral("已有客户“华南五金”（编号 K001，地址 东莞长安），客户名称不能重复，请换一个名称。"));
        }
        // Without code and address the name alone, trimmed.
        QCOMPARE(CustomerNames::takenMessage(*CustomerNames::holder(db, QStringLiteral("华北五金"))),
                 QStringLiteral("已有客户“华北五金”，客户名称不能重复，请换一个名称。"));
        // Free names must not throw; an exception here would fail the test.
        CustomerNames::requireFree(db, QStringLiteral("华东五金"));
        // A customer's own name counts as free when its psid is passed as the exception.
        CustomerNames::requireFree(db, QStringLiteral("五金店"), m_plain);
    }

    void sharedNameFromOlderData()
    {
        const QSqlDatabase db = m_db->db();
        // With only one 华南五金 there is nothing to refuse, and that is shown by an empty string.
        QCOMPARE(CustomerNames::sharedNameRefusal(db, m_south), QString());
        // The twin is inserted straight into cust, past the name check, as older data could hold
        // it.
        const int twin = add(QStringLiteral("华南五金"), QStringLiteral("K777"), QString());
        // Each of the two is refused, and told about the other one.
        QVERIFY(CustomerNames::sharedNameRefusal(db, twin).startsWith(QStringLiteral("另有一个客户也叫“华南五金”（编号 K001，地址 东莞长安）。")));
        // The twin has no address, so the message about it shows only its code K777.
        QVERIFY(CustomerNames::sharedNameRefusal(db, m_south).startsWith(QStringLiteral("另有一个客户也叫“华南五金”（编号 K777）。")));
        // 五金店 has no twin, so it gets no refusal.
        QCOMPARE(CustomerNames::sharedNameRefusal(db, m_plain), QString());
    }

    // A name box to choose from: every name once, sorted, and no entry for a row without a name.
    void sortedNamesForChoosing()
    {
        const QSqlDatabase db = m_db->db();
        // This adds a duplicate 五金店, a NULL name and a name starting with Latin letters; the
        // expected list has no NULL entry and only one 五金店.
        Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称) VALUES (0, '五金店'), (0, NULL), (0, 'A商行')"));
        // The padded name is compared as stored, untrimmed, and sorts first.
        QCOMPARE(CustomerNames::sortedNames(db), (QStringList{QStringLiteral(" 华北五金  "), QStringLiteral("A商行"),
                                                              QStringLiteral("五金店"), QStringLiteral("华南五金")}));
    }

private:
    int add(const QString &name, const QString &code, const QString &address)
    {
        // Values are bound as parameters, and the new row's psid is read back from lastInsertId;
        // fatherid 0 puts the customer at the top level.
        return Sql::exec(m_db->db(), QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 客户编号, 送货地址) VALUES (0, :n, :c, :a)"),
                         {{":n", name}, {":c", code}, {":a", address}})
            .lastInsertId()
            .toInt();
    }

    std::unique_ptr<TempDatabase> m_db;
    // These are the psids of the seeded customers, set again by every init.
    int m_south = 0, m_padded = 0, m_plain = 0;
};

QTEST_GUILESS_MAIN(TestCustomerNames)
#include "tst_customernames.moc"
