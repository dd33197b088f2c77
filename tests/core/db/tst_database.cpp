/*
 * Tests the database layer against TempDatabase or a file opened with Database::open. The tests
 * cover the schema and its default rows, index use in query plans, reopening a file and refusing
 * foreign or damaged files without touching them, a file left by an interrupted checkpoint,
 * upgrades from version 1, from version 3 and from the version before desks, row maps, nested
 * TransactionGuard, and the dd and rk views. Tests that depend on SQLite's file format, query
 * plans or write-ahead log skip when TempDatabase::onServer(). Each Database::open under a
 * connection name is paired with Database::close of a name, after the local handle has been reset
 * to an empty QSqlDatabase.
 */
#include "core/app/Desk.h"
#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/db/Dialect.h"
#include "core/db/ScaleIndexes.h"
#include "core/db/Schema.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/db/TrigramIndex.h"
#include "core/delivery/NoteMarks.h"
#include "core/delivery/QuickInput.h"
#include "core/delivery/WorkingLines.h"
#include "core/masterdata/ProductSearch.h"
#include "support/OlderVersions.h"
#include "support/TempDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

class TestDatabase : public QObject
{
    Q_OBJECT

private:
    // SHA-256 of the whole file, used to show that a refused open left every byte alone. An empty
    // array means the file could not be read.
    static QByteArray digest(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // The shape of version 2: none of what version 3 adds, the two narrower indexes it replaced.
private slots:
    // A new database holds every table and both views, plus one row each in the settings tables,
    // Admin with 管理 and no password, 8 zllb rows and a single root customer.
    void createsEveryTableAndDefaultRows()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QStringList tables = db.tables();
        for (const char *name : {"cust", "khdj", "sp", "gys", "gysdj", "销货单位", "djno", "usertable", "wlog", "zllb",
                                 "ZLMC", "bbmc", "setlm", "bktime", "shd", "shdsp", "cust_sp", "xdm", "xdd", "cginM",
                                 "cginD", "xzcp", "hztemp", "购货单位", "fpdz", "purm", "purd", "thm", "thd", "ddm",
                                 "ddd", "sk", "khsp"})
            // A server folds unquoted names to lower case.
            QVERIFY2(tables.contains(QString::fromUtf8(name), Qt::CaseInsensitive), name);
        const QStringList views = db.tables(QSql::Views);
        QVERIFY(views.contains(QStringLiteral("dd")));
        QVERIFY(views.contains(QStringLiteral("rk")));

        // The single 销货单位 row holds the defaults: month numbering and 2 decimal places.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 月天格式 FROM 销货单位")).toString(), QStringLiteral("每月从1开始"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 小数位数 FROM 销货单位")).toInt(), 2);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM djno")).toInt(), 1);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 售价3s FROM setlm")).toString(), QStringLiteral("售价3"));
        QSqlQuery admin = Sql::exec(db, QStringLiteral("SELECT 密码, 权限 FROM usertable WHERE 用户 = 'Admin'"));
        QVERIFY(admin.next());
        // The default Admin has a NULL password, and Login::check accepts an empty one for it
        // later in these tests.
        QVERIFY(admin.value(0).isNull());
        QCOMPARE(admin.value(1).toString(), QStringLiteral("管理"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM zllb")).toInt(), 8);
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM bktime")).toInt(), 1);
        QSqlQuery root = Sql::exec(db, QStringLiteral("SELECT fatherid, 客户名称 FROM cust"));
        QVERIFY(root.next());
        // The root customer has fatherid 0 and is the only row in cust.
        QCOMPARE(root.value(0).toInt(), 0);
        QCOMPARE(root.value(1).toString(), QStringLiteral("客户名称"));
        QVERIFY(!root.next());
    }

    // Every by-value lookup the notes and lines rely on must use an index, not a table scan.
    void lookupsUseIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("note by number") << "SELECT * FROM shd WHERE 送货单号 = '1'";
        QTest::newRow("notes by customer") << "SELECT * FROM shd WHERE 客户名称 = 'a'";
        QTest::newRow("notes by date") << "SELECT * FROM shd WHERE 日期2 BETWEEN '2020-01-01' AND '2020-02-01'";
        QTest::newRow("lines of note") << "SELECT * FROM shdsp WHERE 送货单号 = '1'";
        QTest::newRow("product by code") << "SELECT * FROM sp WHERE 商品编号 = '1'";
        QTest::newRow("product by barcode") << "SELECT * FROM sp WHERE 条码 = '1'";
        QTest::newRow("customer price") << "SELECT * FROM khdj WHERE 商品编号 = '1' AND 客户名称 = 'a'";
        QTest::newRow("working lines") << "SELECT * FROM cust_sp WHERE 客户名称 = 'a'";
        QTest::newRow("order lines") << "SELECT * FROM xdd WHERE 订单号 = '1'";
        QTest::newRow("receipt lines") << "SELECT * FROM cginD WHERE 订单号 = '1'";
        QTest::newRow("receipt lines in line order") << "SELECT * FROM cginD WHERE 订单号 = '1' ORDER BY ID";
        // An UPDATE is checked too, since finding the rows to change goes through the same plan.
        QTest::newRow("receipt stock update") << "UPDATE sp SET 库存 = COALESCE(库存, 0) + 1, 进价 = 2 WHERE 商品编号 = '1'";
        QTest::newRow("customer by name") << "SELECT * FROM cust WHERE 客户名称 = 'a'";
        QTest::newRow("sub-customers") << "SELECT * FROM cust WHERE fatherid = 1";
    }
    void lookupsUseIndexes()
    {
        if (TempDatabase::onServer())
            QSKIP("SQLite's query plan");
        QFETCH(QString, sql);
        TempDatabase temp;
        // Column 3 of SQLite's EXPLAIN QUERY PLAN output is the detail text. All lines are joined
        // so the failure message shows the whole plan.
        QSqlQuery plan = Sql::exec(temp.db(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QString detail;
        while (plan.next())
            detail += plan.value(3).toString() + u'\n';
        QVERIFY2(detail.contains(QStringLiteral("USING INDEX")), qPrintable(detail));
    }

    void reusesExistingFile()
    {
        if (TempDatabase::onServer())
            QSKIP("opening an existing file is the file's own");
        QTemporaryDir dir;
        {
            // First connection: write one product, then close, so the second open finds an
            // existing file.
            QSqlDatabase db = Database::open(dir.path(), QStringLiteral("first"));
            Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称) VALUES ('A1', '苹果')"));
            // The handle is dropped before close so no copy of the connection is still held when
            // it is closed.
            db = QSqlDatabase();
            Database::close(QStringLiteral("first"));
        }
        QSqlDatabase db = Database::open(dir.path(), QStringLiteral("second"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 名称 FROM sp WHERE 商品编号 = 'A1'")).toString(),
                 QStringLiteral("苹果"));
        // Still one customer: opening an existing file does not add the default rows again.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 1);
        db = QSqlDatabase();
        Database::close(QStringLiteral("second"));
    }

    void refusesForeignOrDamagedFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("kind");
        // Only the text and empty rows use `content`. The other kinds are built in the test body
        // from `kind`.
        QTest::newRow("text file") << QByteArray("客户名称,金额\n张三,100\n") << "text";
        QTest::newRow("empty file") << QByteArray() << "empty";
        QTest::newRow("other sqlite file") << QByteArray() << "foreign";
        QTest::newRow("newer version") << QByteArray() << "newer";
        QTest::newRow("truncated") << QByteArray() << "truncated";
        QTest::newRow("garbage after header") << QByteArray() << "garbage";
    }
    void refusesForeignOrDamagedFile()
    {
        if (TempDatabase::onServer())
            QSKIP("checking a file's header and contents is the file's own");
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = Database::filePath(dir.path());
        if (kind == "text" || kind == "empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        } else if (kind == "foreign") {
            // A valid SQLite file with an unrelated table, opened under its own connection name
            // and removed again.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery(other).exec(QStringLiteral("CREATE TABLE t (a TEXT)"));
            other.close();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        } else {
            // Start from one of our own files and spoil it.
            {
                QSqlDatabase db = Database::open(dir.path(), QStringLiteral("mk"));
                Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号) VALUES ('X')"));
                // The checkpoint moves the log into the main file, and DELETE mode leaves no -wal,
                // so the main file alone holds everything before its bytes are spoiled.
                Sql::exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                Sql::exec(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
                if (kind == "newer")
                    Sql::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(Schema::version + 1));
                db = QSqlDatabase();
                Database::close(QStringLiteral("mk"));
            }
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (kind == "truncated") {
                // Cuts the file to less than half its length.
                QVERIFY(f.resize(f.size() / 2 - 100));
            } else if (kind == "garbage") {
                f.seek(100);
                // Overwrites 4096 bytes with 0xff, starting right after SQLite's 100-byte file
                // header.
                f.write(QByteArray(4096, '\xff'));
            }
        }
        // Digest and size are taken before the open. A refused open must leave both unchanged and
        // create no -wal file.
        const QByteArray before = digest(path);
        const qint64 sizeBefore = QFileInfo(path).size();
        bool refused = false;
        try {
            QSqlDatabase db = Database::open(dir.path(), QStringLiteral("victim"));
            db = QSqlDatabase();
            Database::close(QStringLiteral("victim"));
        } catch (const CoreError &error) {
            refused = true;
            // The refusal message must mention trfp.mdb.
            QVERIFY2(error.userMessage().contains(QStringLiteral("trfp.mdb")), qPrintable(error.userMessage()));
        }
        QVERIFY(refused);
        QCOMPARE(digest(path), before);
        QCOMPARE(QFileInfo(path).size(), sizeBefore);
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }

    // A program killed in the middle of a checkpoint leaves a file whose header already counts pages
    // that are still only in the write-ahead log; that file is ours and must open with every row.
    void opensFileLeftByInterruptedCheckpoint()
    {
        if (TempDatabase::onServer())
            QSKIP("the write-ahead log is the file's own");
        QTemporaryDir source;
        QTemporaryDir copy;
        QSqlDatabase db = Database::open(source.path(), QStringLiteral("writer"));
        // With automatic checkpoints off, the 500 inserts stay in the write-ahead log. The
        // TRUNCATE checkpoint before them leaves the schema in the main file and the log empty.
        Sql::exec(db, QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        Sql::exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        for (int i = 0; i < 500; ++i)
            Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称) VALUES (:c, '螺丝')"), {{":c", QString::number(i)}});
        const QString from = Database::filePath(source.path());
        const QString to = Database::filePath(copy.path());
        // The file and its log are copied while the writer is still open, as a kill would leave
        // them.
        QVERIFY(QFile::copy(from, to));
        QVERIFY(QFile::copy(from + QStringLiteral("-wal"), to + QStringLiteral("-wal")));
        db = QSqlDatabase();
        Database::close(QStringLiteral("writer"));
        {
            // The checkpoint had written page 1 (with the new page count) before the kill.
            QFile file(to);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QByteArray header = file.read(100);
            // Bytes 28 to 31 of the SQLite header hold the page count, big-endian. Adding 50 makes
            // the header claim pages the main file does not have.
            const quint32 pages = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(header.constData()) + 28);
            uchar patched[4];
            qToBigEndian<quint32>(pages + 50, patched);
            file.seek(28);
            file.write(reinterpret_cast<const char *>(patched), 4);
        }
        QSqlDatabase reopened = Database::open(copy.path(), QStringLiteral("reopened"));
        // All 500 rows must be read back from the log despite the patched count.
        QCOMPARE(Sql::scalar(reopened, QStringLiteral("SELECT COUNT(*) FROM sp")).toInt(), 500);
        reopened = QSqlDatabase();
        Database::close(QStringLiteral("reopened"));
    }

    // A file of version 1 gains 拼音首字母 filled from the names it holds, keeps every row and value,
    // and its product index, made over five columns then, is rebuilt over the new column once.
    void upgradeFromVersionOneAddsReadingInitials()
    {
        if (TempDatabase::onServer())
            QSKIP("upgrading an older file is the file's own");
        QTemporaryDir dir;
        const auto count = [](const QSqlDatabase &db, const char *table) {
            return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(table))).toInt();
        };
        int products = 0;
        int customers = 0;
        {
            QSqlDatabase db = Database::open(dir.path(), QStringLiteral("v1"));
            // K1's 拼音码 keeps its leading blank through the upgrade. K2 has no name, so its 拼音首字母
            // stays NULL.
            Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 拼音码, 库存) VALUES ('K1', '鑫源螺丝', ' yls', 7), "
                                         "('K2', NULL, NULL, 1)"));
            // The stored 拼音 'yhpj' differs from the initials of the name, which shows that the new
            // column is derived from the name and not copied.
            Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 拼音, 上欠金额) VALUES (0, '雪花啤酒', 'yhpj', 500)"));
            Sql::exec(db, QStringLiteral("INSERT INTO gys (名称) VALUES ('淼淼水产')"));
            // The shape of version 1: no such column, and the index the quick input made then.
            OlderVersions::dropSearchIndexes(db);
            // Removes the version-2 column from each of the three tables to restore the version-1
            // shape.
            for (const char *table : {"cust", "sp", "gys"})
                Sql::exec(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN 拼音首字母").arg(QString::fromUtf8(table)));
            // The product search index as it was made then, over five columns and without 拼音首字母.
            const TrigramIndex oldIndex(QStringLiteral("sp_search"), QStringLiteral("sp"), QStringLiteral("编号"),
                                        {QStringLiteral("商品编号"), QStringLiteral("条码"), QStringLiteral("名称"),
                                         QStringLiteral("拼音码"), QStringLiteral("五笔码")});
            QVERIFY(oldIndex.ensure(db));
            // Marks the file as version 1, so the next open upgrades it.
            Sql::exec(db, QStringLiteral("PRAGMA user_version = 1"));
            products = count(db, "sp");
            customers = count(db, "cust");
            db = QSqlDatabase();
            Database::close(QStringLiteral("v1"));
        }
        QSqlDatabase db = Database::open(dir.path(), QStringLiteral("v2"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("PRAGMA user_version")).toInt(), Schema::version);
        QCOMPARE(count(db, "sp"), products);
        QCOMPARE(count(db, "cust"), customers);
        const auto row = [&db](const QString &sql) {
            QSqlQuery q = Sql::exec(db, sql);
            QStringList values;
            if (q.next()) {
                for (int i = 0; i < q.record().count(); ++i)
                    values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            }
            return values.join(u'|');
        };
        // Initials come from the name (鑫源螺丝 gives xyls), and the old 拼音码 and stock are kept as
        // stored.
        QCOMPARE(row(QStringLiteral("SELECT 拼音首字母, 拼音码, 库存 FROM sp WHERE 商品编号 = 'K1'")), QStringLiteral("xyls| yls|7"));
        QCOMPARE(row(QStringLiteral("SELECT 拼音首字母, 库存 FROM sp WHERE 商品编号 = 'K2'")), QStringLiteral("<null>|1"));
        QCOMPARE(row(QStringLiteral("SELECT 拼音首字母, 拼音, 上欠金额 FROM cust WHERE 客户名称 = '雪花啤酒'")),
                 QStringLiteral("xhpj|yhpj|500"));
        QCOMPARE(row(QStringLiteral("SELECT 拼音首字母 FROM gys")), QStringLiteral("mmsc"));
        // New and upgraded files have the same columns in the same order.
        TempDatabase fresh(QStringLiteral("fresh"));
        for (const char *table : {"cust", "sp", "gys", "cust_sp"}) {
            const QString name = QString::fromUtf8(table);
            QCOMPARE(row(QStringLiteral("SELECT GROUP_CONCAT(name) FROM pragma_table_info('%1')").arg(name)),
                     Sql::scalar(fresh.db(), QStringLiteral("SELECT GROUP_CONCAT(name) FROM pragma_table_info('%1')").arg(name))
                         .toString());
        }

        // The quick input finds the product by the new column, through the rebuilt index.
        const auto found = QuickInput::find(db, QStringLiteral("xyls"), QStringLiteral("售价1"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().code, QStringLiteral("K1"));
        // Once rebuilt, the index is left alone.
        const int schemaVersion = Sql::scalar(db, QStringLiteral("PRAGMA schema_version")).toInt();
        QVERIFY(ProductSearch::ensureIndex(db));
        QCOMPARE(Sql::scalar(db, QStringLiteral("PRAGMA schema_version")).toInt(), schemaVersion);
        db = QSqlDatabase();
        Database::close(QStringLiteral("v2"));
    }

    // A file of version 3 (the release before the register's indexes) gains them when opened: the
    // indexes in list order, the per-customer totals filled from its notes, the short-piece product
    // index filled from its products, all kept current afterwards.
    void upgradeFromVersionThreeAddsScaleIndexes()
    {
        if (TempDatabase::onServer())
            QSKIP("upgrading an older file is the file's own");
        QTemporaryDir dir;
        {
            QSqlDatabase db = Database::open(dir.path(), QStringLiteral("v3"));
            // Restores the version-3 shape and marks the file as version 3, so the next open
            // upgrades it.
            OlderVersions::dropScaleIndexes(db);
            Sql::exec(db, QStringLiteral("PRAGMA user_version = 3"));
            // Rows written by version 3.
            Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 客户名称, 总金额, 本次收款, 日期2) VALUES "
                                         "('A1', '甲公司', 10, 1, '2024-01-01'), ('A2', '甲公司', 20, NULL, '2024-01-02'), "
                                         "('A3', '乙商行', 5, 5, '2024-01-03'), ('A4', NULL, 7, 0, '2024-01-04')"));
            Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 拼音码, 售价) VALUES ('K1', '雪花啤酒', 'xhpj', 3), "
                                         "('K2', '青梅', 'qm', 2)"));
            Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 客户名称, 备注, 送货地址) VALUES ('A5', '丙厂', '独特货𠀋', "
                                         "'上海'), ('A6', '丙厂', CAST('奇异' AS BLOB), NULL)"));
            db = QSqlDatabase();
            Database::close(QStringLiteral("v2"));
        }
        QSqlDatabase db = Database::open(dir.path(), QStringLiteral("v3"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("PRAGMA user_version")).toInt(), Schema::version);
        const auto objects = [&db](const QString &type) {
            QStringList names;
            QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = :t AND name NOT LIKE "
                                                       "'sqlite_%' ORDER BY name"),
                                    {{":t", type}});
            while (q.next())
                names << q.value(0).toString();
            return names;
        };
        // Upgraded and new files hold the same indexes, tables and triggers.
        TempDatabase fresh(QStringLiteral("fresh"));
        // Names are compared type by type in sorted order against a newly made file.
        for (const QString &type : {QStringLiteral("index"), QStringLiteral("table"), QStringLiteral("trigger")}) {
            QStringList expected;
            QSqlQuery q = Sql::exec(fresh.db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = :t AND name NOT "
                                                               "LIKE 'sqlite_%' ORDER BY name"),
                                    {{":t", type}});
            while (q.next())
                expected << q.value(0).toString();
            QCOMPARE(objects(type), expected);
        }
        QVERIFY(objects(QStringLiteral("index")).contains(QStringLiteral("ix_shd_customer_number")));
        // The upgrade drops ix_shd_11 and adds ix_shd_customer_number in its place.
        QVERIFY(!objects(QStringLiteral("index")).contains(QStringLiteral("ix_shd_11")));

        const auto totals = [&db] {
            QStringList rows;
            QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT 客户名称, 单数, 总金额, 本次收款 FROM shd_customer_totals "
                                                       "ORDER BY 客户名称"));
            while (q.next())
                rows << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(),
                                                          q.value(2).toString(), q.value(3).toString());
            return rows.join(QStringLiteral("; "));
        };
        // A NULL 本次收款 adds 0, the note without a customer gets no total, and 丙厂's two notes
        // without amounts total 0.
        QCOMPARE(totals(), QStringLiteral("丙厂 2 0 0; 乙商行 1 5 5; 甲公司 2 30 1"));
        Sql::exec(db, QStringLiteral("DELETE FROM shd WHERE 送货单号 = 'A1'"));
        // Deleting A1 takes its 1 note, 10 and 1 out of 甲公司's totals.
        QCOMPARE(totals(), QStringLiteral("丙厂 2 0 0; 乙商行 1 5 5; 甲公司 1 20 0"));

        // The pieces the upgrade filled in are exactly those the triggers take out again.
        Sql::exec(db, QStringLiteral("CREATE VIRTUAL TABLE temp.note_pieces USING fts5vocab(main, shd_short_search, 'row')"));
        Sql::exec(db, QStringLiteral("CREATE VIRTUAL TABLE temp.product_pieces USING fts5vocab(main, sp_short_search, 'row')"));
        const auto rowsWith = [&db](const char *vocabulary, const QString &piece) {
            return Sql::scalar(db, QStringLiteral("SELECT COALESCE(MAX(doc), 0) FROM temp.%1 WHERE term = :t")
                                       .arg(QString::fromUtf8(vocabulary)),
                               {{":t", piece}})
                .toInt();
        };
        // Pieces come from 备注, 送货地址 and the lower-cased note number, including a character outside
        // the BMP, and each is found in A5 alone.
        for (const QString &piece : {QStringLiteral("独特"), QStringLiteral("货𠀋"), QStringLiteral("𠀋"), QStringLiteral("上海"),
                                     QStringLiteral("a5")})
            QVERIFY2(rowsWith("note_pieces", piece) == 1, qPrintable(piece));
        // Changing A5's 备注 and number and deleting A6 must take their pieces out again, while the
        // unchanged address stays.
        Sql::exec(db, QStringLiteral("UPDATE shd SET 备注 = '别的', 送货单号 = 'B5' WHERE 送货单号 = 'A5'"));
        Sql::exec(db, QStringLiteral("DELETE FROM shd WHERE 送货单号 = 'A6'"));
        for (const QString &piece : {QStringLiteral("独特"), QStringLiteral("货𠀋"), QStringLiteral("𠀋"), QStringLiteral("a5")})
            QVERIFY2(rowsWith("note_pieces", piece) == 0, qPrintable(piece));
        QCOMPARE(rowsWith("note_pieces", QStringLiteral("上海")), 1);
        QCOMPARE(rowsWith("note_pieces", QStringLiteral("b5")), 1);
        // Product pieces come from the name and from 拼音码. Renaming K1 removes 雪花 and xh, and the
        // next statement restores both.
        QCOMPARE(rowsWith("product_pieces", QStringLiteral("雪花")), 1);
        Sql::exec(db, QStringLiteral("UPDATE sp SET 名称 = '啤酒', 拼音码 = 'pj' WHERE 商品编号 = 'K1'"));
        QCOMPARE(rowsWith("product_pieces", QStringLiteral("雪花")), 0);
        QCOMPARE(rowsWith("product_pieces", QStringLiteral("xh")), 0);
        Sql::exec(db, QStringLiteral("UPDATE sp SET 名称 = '雪花啤酒', 拼音码 = 'xhpj' WHERE 商品编号 = 'K1'"));
        // What the triggers left (the text note changed, the one stored as a BLOB gone) is what filling
        // afresh from today's rows gives.
        const auto vocabulary = [&db] {
            QStringList terms;
            for (const char *table : {"note_pieces", "product_pieces"}) {
                QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT term, doc FROM temp.%1 ORDER BY term")
                                                .arg(QString::fromUtf8(table)));
                while (q.next())
                    terms << q.value(0).toString() + u' ' + q.value(1).toString();
            }
            return terms;
        };
        const QStringList kept = vocabulary();
        {
            // Fills the indexes afresh from today's rows. An equal vocabulary shows the triggers
            // kept the indexes exactly in step.
            TransactionGuard guard(db);
            ScaleIndexes::add(db);
            guard.commit();
        }
        QCOMPARE(vocabulary(), kept);

        const auto codes = [&db](const QString &text) {
            QStringList list;
            for (const QuickInput::Match &match : QuickInput::find(db, text, QStringLiteral("售价1"), 5))
                list << match.code;
            return list;
        };
        // A single character like 青 is looked up through sp_short_search.
        const std::optional<BoundSql> statement = QuickInput::findStatement(db, QStringLiteral("青"), QStringLiteral("售价1"));
        QVERIFY(statement && statement->sql.contains(QStringLiteral("sp_short_search MATCH")));
        QCOMPARE(codes(QStringLiteral("青")), QStringList{QStringLiteral("K2")});
        // Upper-case XH still finds K1, whose 拼音码 is stored as xhpj.
        QCOMPARE(codes(QStringLiteral("XH")), QStringList{QStringLiteral("K1")});
        Sql::exec(db, QStringLiteral("UPDATE sp SET 名称 = '青岛啤酒' WHERE 商品编号 = 'K1'"));
        // After renaming K1 to 青岛啤酒 both products match, K1 listed first.
        QCOMPARE(codes(QStringLiteral("青")), (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));

        // Opening again finds nothing to do.
        const int schemaVersion = Sql::scalar(db, QStringLiteral("PRAGMA schema_version")).toInt();
        db = QSqlDatabase();
        Database::close(QStringLiteral("v3"));
        db = Database::open(dir.path(), QStringLiteral("again"));
        QCOMPARE(Sql::scalar(db, QStringLiteral("PRAGMA schema_version")).toInt(), schemaVersion);
        db = QSqlDatabase();
        Database::close(QStringLiteral("again"));
    }

    // A database of the version before desks, with a half-written note and ticked notes, upgrades on
    // either engine; the first desk to start takes over the lines and the ticks, a later desk none.
    void upgradeGivesEarlierLinesAndTicksToTheFirstDesk()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        // Three printed notes exist before the desk tables are dropped. N1 and N3 are ticked and
        // N2 is not.
        for (const char *number : {"N1", "N2", "N3"})
            Sql::exec(db, QStringLiteral("INSERT INTO shd (送货单号, 客户名称, 状态) VALUES (:n, '华南五金', '已打印')"),
                      {{":n", QString::fromUtf8(number)}});
        OlderVersions::dropDesks(db);
        Sql::exec(db, QStringLiteral("INSERT INTO cust_sp (客户名称, 商品编号, 数量) VALUES ('华南五金', 'A1', 2), ('华南五金', 'B2', 3)"));
        Sql::exec(db, QStringLiteral("UPDATE shd SET 选择 = CASE WHEN 送货单号 = 'N2' THEN 0 ELSE 1 END"));
        // Stores the previous version so Schema::upgrade has this one step to run.
        Dialect::storeVersion(db, Schema::version - 1);

        Schema::upgrade(db);
        QCOMPARE(Dialect::storedVersion(db), Schema::version);
        // Only the first desk to take over gets the unowned lines and ticks. The later desk's call
        // finds none left.
        Desk::takeOverUnowned(db, QStringLiteral("first"));
        Desk::takeOverUnowned(db, QStringLiteral("later"));

        const WorkingLines::Owner first(QStringLiteral("华南五金"), QVariant(), QStringLiteral("first"));
        const WorkingLines::Owner later(QStringLiteral("华南五金"), QVariant(), QStringLiteral("later"));
        QCOMPARE(WorkingLines::count(db, first), 2);
        QCOMPARE(WorkingLines::total(db, first), 0.0);
        QCOMPARE(WorkingLines::count(db, later), 0);
        // The two ticks move into NoteMarks for the first desk, N2 is not among them, and every 选择
        // in shd is cleared.
        const QSet<qint64> ticked(NoteMarks::of(db, QStringLiteral("first")));
        QCOMPARE(ticked.size(), 2);
        for (const qint64 psid : ticked)
            QVERIFY(Sql::scalar(db, QStringLiteral("SELECT 送货单号 FROM shd WHERE psid = :p"), {{":p", psid}}).toString() != u"N2");
        QVERIFY(NoteMarks::of(db, QStringLiteral("later")).isEmpty());
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd WHERE 选择 <> 0")).toInt(), 0);
        // Lines typed after the upgrade are the typing desk's alone.
        WorkingLines::appendBlank(db, later);
        QCOMPARE(WorkingLines::count(db, first), 2);
        QCOMPARE(WorkingLines::count(db, later), 1);
    }

    // Rows read by column name: every column of the statement, nulls kept as nulls, row after row.
    void rowsReadAsMaps()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 库存) VALUES ('K1', '螺丝', 7), ('K2', NULL, 1)"));
        QSqlQuery rows = Sql::exec(db, QStringLiteral("SELECT 商品编号, 名称, 库存 FROM sp ORDER BY 商品编号"));
        const QList<QVariantMap> maps = Sql::rowMaps(rows);
        QCOMPARE(maps.size(), 2);
        // A QVariantMap keeps its keys sorted, so the keys come in that order, not in the
        // statement's column order.
        QCOMPARE(maps.at(0).keys(), (QStringList{QStringLiteral("名称"), QStringLiteral("商品编号"), QStringLiteral("库存")}));
        QCOMPARE(maps.at(0).value(QStringLiteral("名称")).toString(), QStringLiteral("螺丝"));
        QCOMPARE(maps.at(0).value(QStringLiteral("库存")).toDouble(), 7.0);
        QVERIFY(maps.at(1).contains(QStringLiteral("名称")));
        // A NULL column is still present as a key, with a null value.
        QVERIFY(maps.at(1).value(QStringLiteral("名称")).isNull());
        QCOMPARE(maps.at(1).value(QStringLiteral("商品编号")).toString(), QStringLiteral("K2"));

        // An alias becomes the map key.
        QSqlQuery one = Sql::exec(db, QStringLiteral("SELECT 商品编号 AS code FROM sp WHERE 库存 = 1"));
        QVERIFY(one.next());
        QCOMPARE(Sql::rowMap(one), (QVariantMap{{QStringLiteral("code"), QStringLiteral("K2")}}));
    }

    void transactionGuardRollsBackUnlessCommitted()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        try {
            // The inner guard that is never committed rolls back only its own insert. The
            // committed inner guard and the outer guard keep theirs.
            TransactionGuard outer(db);
            Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号) VALUES ('keep')"));
            {
                TransactionGuard inner(db);
                Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号) VALUES ('inner-dropped')"));
            }
            {
                TransactionGuard inner(db);
                Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号) VALUES ('inner-kept')"));
                inner.commit();
            }
            outer.commit();
        } catch (const CoreError &) {
            QFAIL("guard failed");
        }
        try {
            TransactionGuard failing(db);
            Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号) VALUES ('lost')"));
            // The missing table makes exec throw CoreError before commit, so the guard rolls back
            // 'lost'.
            Sql::exec(db, QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
            failing.commit();
        } catch (const CoreError &) {
        }
        // Ordered by 编号 to get insertion order: keep, then inner-kept.
        QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT 商品编号 FROM sp ORDER BY 编号"));
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        QCOMPARE(codes, (QStringList{QStringLiteral("keep"), QStringLiteral("inner-kept")}));
    }

    void viewsReturnOpenQuantitiesAndPriceLevels()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("INSERT INTO sp (商品编号, 名称, 售价, 售价3, 进价) VALUES ('P1', '螺丝', 1.5, 1.2, 0.8)"));
        Sql::exec(db, QStringLiteral("INSERT INTO xdm (订单号, 客户名称) VALUES ('000001', '甲公司')"));
        // An order line of 100 with 30 delivered shows as 70 open in dd, with prices taken from
        // sp.
        Sql::exec(db, QStringLiteral("INSERT INTO xdd (订单号, 产品编号, 产品名称, 数量, 送货数量, 单价, 选择) "
                                     "VALUES ('000001', 'P1', '螺丝', 100, 30, 2, 1)"));
        // This line has no 送货数量, and its product NEW is not in sp.
        Sql::exec(db, QStringLiteral("INSERT INTO xdd (订单号, 产品编号, 产品名称, 数量, 单价) "
                                     "VALUES ('000001', 'NEW', '新品', 5, 9)"));
        // Descending order puts 'P1' before 'NEW'.
        QSqlQuery dd = Sql::exec(db, QStringLiteral("SELECT 数量, 订单数量, 售价, 售价3, 进价, 客户名称, 选择 FROM dd ORDER BY 产品编号 DESC"));
        QVERIFY(dd.next());
        QCOMPARE(dd.value(0).toDouble(), 70.0);
        QCOMPARE(dd.value(1).toDouble(), 100.0);
        QCOMPARE(dd.value(2).toDouble(), 1.5);
        QCOMPARE(dd.value(3).toDouble(), 1.2);
        QCOMPARE(dd.value(4).toDouble(), 0.8);
        QCOMPARE(dd.value(5).toString(), QStringLiteral("甲公司"));
        QCOMPARE(dd.value(6).toInt(), 1);
        QVERIFY(dd.next());
        // With no delivered quantity, the whole 5 is open.
        QCOMPARE(dd.value(0).toDouble(), 5.0);
        QCOMPARE(dd.value(2).toDouble(), 9.0); // a product not in the list keeps the order's price

        // A receipt line delivered in full (50 of 50) shows 0 open in rk. 规格 appears as 规格型号, and
        // 售价3 comes from sp.
        Sql::exec(db, QStringLiteral("INSERT INTO cginD (订单号, 产品编号, 产品名称, 规格, 数量, 送货数量, 单价) "
                                     "VALUES ('000002', 'P1', '螺丝', 'M6', 50, 50, 0.7)"));
        QSqlQuery rk = Sql::exec(db, QStringLiteral("SELECT 名称, 规格型号, 数量, 订单数量, 售价3 FROM rk"));
        QVERIFY(rk.next());
        QCOMPARE(rk.value(0).toString(), QStringLiteral("螺丝"));
        QCOMPARE(rk.value(1).toString(), QStringLiteral("M6"));
        QCOMPARE(rk.value(2).toDouble(), 0.0);
        QCOMPARE(rk.value(3).toDouble(), 50.0);
        QCOMPARE(rk.value(4).toDouble(), 1.2);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
