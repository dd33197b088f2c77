#include "core/app/AppContext.h"
#include "core/db/DeskSchema.h"
#include "core/db/Sql.h"
#include "core/masterdata/ProductSearch.h"
#include "support/NoteFixture.h"
#include "support/OlderVersions.h"
#include "support/TempDatabase.h"
#include "ui/delivery/EntryPage.h"
#include "ui/delivery/RegisterPage.h"

#include <QtTest>
#include <memory>

// Opening a page does no schema work: the search indexes belong to the file, made with it or by its
// upgrade. A page that built them would spend seconds on a big file and had to hide a failure.
class TestPageOpening : public QObject
{
    Q_OBJECT

private slots:
    void pagesLeaveTheSchemaAlone_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("entry") << "entry";
        QTest::newRow("register") << "register";
    }
    void pagesLeaveTheSchemaAlone()
    {
        QFETCH(QString, page);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        NoteFixture::product(db, QStringLiteral("A1001"), 10);
        NoteFixture::note(db, QStringLiteral("S001"), QStringLiteral("甲公司"), QStringLiteral("未打印"), {{QStringLiteral("A1001"), 1.0}});
        // A file whose indexes are missing: whatever builds them would show in the schema.
        OlderVersions::dropSearchIndexes(db);
        // That takes the file back before the desks too, which the pages need: they come back.
        for (const QString &statement : DeskSchema::upgrade())
            Sql::exec(db, statement);
        const int schemaVersion = Sql::scalar(db, QStringLiteral("PRAGMA schema_version")).toInt();

        AppContext context(db, temp.folder());
        context.setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        std::unique_ptr<QWidget> opened;
        if (page == QLatin1String("entry"))
            opened = std::make_unique<EntryPage>(&context);
        else
            opened = std::make_unique<RegisterPage>(&context);
        opened->show();
        QVERIFY(QTest::qWaitForWindowExposed(opened.get()));

        QCOMPARE(Sql::scalar(db, QStringLiteral("PRAGMA schema_version")).toInt(), schemaVersion);
        QVERIFY(!ProductSearch::hasIndex(db));
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%search%'")).toInt(), 0);
    }
};

QTEST_MAIN(TestPageOpening)
#include "tst_pageopening.moc"
