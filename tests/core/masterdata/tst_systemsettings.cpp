#include "core/common/CoreError.h"
#include "core/common/Numbering.h"
#include "core/db/Sql.h"
#include "core/delivery/NoteNumber.h"
#include "core/masterdata/CompanyLogo.h"
#include "core/masterdata/LookupEntriesModel.h"
#include "core/masterdata/LookupLists.h"
#include "support/FaultInjector.h"
#include "support/TempDatabase.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtTest>

namespace {

int counter(const QSqlDatabase &db)
{
    return Sql::scalar(db, QStringLiteral("SELECT 送货单号 FROM djno")).toInt();
}

QVariant zidOf(const QSqlDatabase &db, const QString &category)
{
    return Sql::scalar(db, QStringLiteral("SELECT zid FROM zllb WHERE 资料类别 = :c"), {{":c", category}});
}

QStringList shown(const LookupEntriesModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row).data().toString();
    return names;
}

} // namespace

// The settings screen's own operations: the note counter, the look-up lists and the logo.
class TestSystemSettings : public QObject
{
    Q_OBJECT

private slots:
    // "修改": typing the last number used leaves the counter one above it; anything but digits is
    // refused and the counter stays.
    void counterInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected"); // -1: refused
        QTest::newRow("150") << QStringLiteral("150") << 151;
        QTest::newRow("leading zeros") << QStringLiteral("0007") << 8;
        QTest::newRow("zero") << QStringLiteral("0") << 1;
        QTest::newRow("spaces around") << QStringLiteral(" 42 ") << 43;
        QTest::newRow("five digits") << QStringLiteral("12345") << 12346;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("blank") << QStringLiteral("   ") << -1;
        QTest::newRow("letters") << QStringLiteral("abc") << -1;
        QTest::newRow("digits and letters") << QStringLiteral("12a") << -1;
        QTest::newRow("negative") << QStringLiteral("-5") << -1;
        QTest::newRow("decimal") << QStringLiteral("1.5") << -1;
        QTest::newRow("full-width digits") << QStringLiteral("１２") << -1;
        QTest::newRow("SQL text") << QStringLiteral("1; DELETE FROM shd") << -1;
        QTest::newRow("too long") << QStringLiteral("9999999999") << -1;
    }
    void counterInput()
    {
        QFETCH(QString, typed);
        QFETCH(int, expected);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        Sql::exec(db, QStringLiteral("UPDATE djno SET 送货单号 = 77"));
        if (expected < 0) {
            QVERIFY_THROWS_EXCEPTION(CoreError, Numbering::setLastUsed(db, typed));
            QCOMPARE(counter(db), 77);
            // Stored as a number still, not as text.
            const int stored = Sql::scalar(db, QStringLiteral("SELECT 送货单号 FROM djno")).typeId();
            QVERIFY2(stored == QMetaType::LongLong || stored == QMetaType::Int, QMetaType(stored).name());
        } else {
            QCOMPARE(Numbering::setLastUsed(db, typed), expected);
            QCOMPARE(counter(db), expected);
        }
    }

    // After "修改" with 150 the entry page's next number ends in 0151, for every rule.
    void counterGivesTheNextNumber_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("expected");
        QTest::newRow("每月从1开始") << Numbering::monthly << QString() << QStringLiteral("2026120151");
        QTest::newRow("每天从1开始") << Numbering::daily << QString() << QStringLiteral("202612130151");
        QTest::newRow("自定前缀") << Numbering::customPrefix << QStringLiteral("QH-") << QStringLiteral("QH-0151");
        QTest::newRow("分月累加") << Numbering::monthlyRunning << QString() << QStringLiteral("2026120151");
    }
    void counterGivesTheNextNumber()
    {
        QFETCH(QString, rule);
        QFETCH(QString, custom);
        QFETCH(QString, expected);
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QDate today(2026, 12, 13);
        Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET 月天格式 = :r, 自定格式 = :c, 是否生成单号 = 0"), {{":r", rule}, {":c", custom}});
        NoteNumber::nextShown(db, today); // the day's prefix is stored first, as at start-up
        Numbering::setLastUsed(db, QStringLiteral("150"));
        const auto next = NoteNumber::nextShown(db, today);
        QVERIFY(next.has_value());
        QCOMPARE(next->number, expected);
    }

    // Entries added, renamed and removed across categories are written together; a new entry keeps
    // the category it was added to, and shows in that category's drop-downs.
    void lookupEntriesSavedTogether()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QVariant salesmen = zidOf(db, QStringLiteral("业务员"));
        const QVariant vehicles = zidOf(db, QStringLiteral("送货车牌"));
        QVERIFY(LookupLists::entries(db, QStringLiteral("业务员")).isEmpty());

        LookupEntriesModel model(db);
        model.reload();
        model.setCategory(salesmen);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.setData(model.index(model.addEntry()), QStringLiteral("张三")));
        model.addEntry(); // left empty: nothing to write
        model.setCategory(vehicles);
        QCOMPARE(shown(model), (QStringList{QStringLiteral("自提"), QStringLiteral("送货车1"), QStringLiteral("送货车2")}));
        QVERIFY(model.setData(model.index(1), QStringLiteral("粤B12345")));
        model.removeEntry(2);
        QVERIFY(model.isDirty());
        // Nothing is written before the save.
        QVERIFY(LookupLists::entries(db, QStringLiteral("业务员")).isEmpty());

        model.save();
        QVERIFY(!model.isDirty());
        QCOMPARE(LookupLists::entries(db, QStringLiteral("业务员")), QStringList{QStringLiteral("张三")});
        QCOMPARE(LookupLists::entries(db, QStringLiteral("送货车牌")), (QStringList{QStringLiteral("粤B12345"), QStringLiteral("自提")}));
        QCOMPARE(shown(model), (QStringList{QStringLiteral("自提"), QStringLiteral("粤B12345")}));
    }

    // A failure at any statement of the save writes none of the changes and keeps them pending.
    void lookupSaveIsAllOrNothing()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        const QStringList vehiclesBefore = LookupLists::entries(db, QStringLiteral("送货车牌"));
        LookupEntriesModel model(db);
        model.reload();
        model.setCategory(zidOf(db, QStringLiteral("业务员")));
        model.setData(model.index(model.addEntry()), QStringLiteral("李四"));
        model.setCategory(zidOf(db, QStringLiteral("送货车牌")));
        model.removeEntry(0);
        model.setData(model.index(0), QStringLiteral("新车"));

        if (TempDatabase::onServer())
            QSKIP("faults are injected at a given statement through the file engine's own statement hook");
        FaultInjector faults(db);
        int statement = 1;
        for (;; ++statement) {
            faults.failAt(statement);
            try {
                model.save();
                QVERIFY(!faults.fired());
                break;
            } catch (const CoreError &) {
                QVERIFY(faults.fired());
                QVERIFY(model.isDirty());
                QVERIFY(LookupLists::entries(db, QStringLiteral("业务员")).isEmpty());
                QCOMPARE(LookupLists::entries(db, QStringLiteral("送货车牌")), vehiclesBefore);
            }
        }
        faults.failAt(0);
        QVERIFY(statement > 3);
        QCOMPARE(LookupLists::entries(db, QStringLiteral("业务员")), QStringList{QStringLiteral("李四")});
        QCOMPARE(LookupLists::entries(db, QStringLiteral("送货车牌")), (QStringList{QStringLiteral("新车"), QStringLiteral("送货车2")}));
    }

    // A stored entry emptied by the clerk is refused, not written as a nameless entry.
    void blankEntryRefused()
    {
        TempDatabase temp;
        const QSqlDatabase db = temp.db();
        LookupEntriesModel model(db);
        model.reload();
        model.setCategory(zidOf(db, QStringLiteral("颜色")));
        model.setData(model.index(0), QStringLiteral("  "));
        model.setData(model.index(1), QStringLiteral("紫色"));
        QVERIFY_THROWS_EXCEPTION(CoreError, model.save());
        QVERIFY(!LookupLists::entries(db, QStringLiteral("颜色")).contains(QStringLiteral("紫色")));
        QVERIFY(model.isDirty());
    }

    // Pictures of each accepted kind are stored as PNG no larger than the logo box, keeping their
    // shape; a small one keeps its size.
    void logoScaledAndStored_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("stored");
        QTest::newRow("large PNG") << QByteArray("png") << QSize(2000, 1000) << QSize(480, 240);
        QTest::newRow("tall JPEG") << QByteArray("jpg") << QSize(600, 1200) << QSize(120, 240);
        QTest::newRow("wide BMP") << QByteArray("bmp") << QSize(1920, 240) << QSize(480, 60);
        QTest::newRow("small GIF") << QByteArray("gif") << QSize(64, 32) << QSize(64, 32);
    }
    void logoScaledAndStored()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QFETCH(QSize, stored);
        QTemporaryDir dir;
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // A red square in the top-left quarter tells whether the picture survived the scaling.
        for (int y = 0; y < size.height() / 2; ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                picture.setPixel(x, y, qRgb(255, 0, 0));
        // The file's name says nothing of its kind: the content decides.
        const QString file = dir.filePath(QStringLiteral("标志.dat"));
        if (format == "gif") {
            // Qt reads GIF but cannot write it: the same picture, made once with ImageMagick.
            QVERIFY(QFile::copy(qEnvironmentVariable("QINGHE_TEST_DATA") + QStringLiteral("/pictures/small.gif"), file));
        } else {
            QImageWriter writer(file, format);
            QVERIFY2(writer.write(picture), qPrintable(writer.errorString()));
        }

        const QByteArray logo = CompanyLogo::fromFile(file);
        QVERIFY(logo.startsWith("\x89PNG"));
        const QImage read = QImage::fromData(logo, "PNG");
        QCOMPARE(read.size(), stored);
        const QColor corner = read.pixelColor(read.width() / 8, read.height() / 8);
        QVERIFY2(corner.red() > 200 && corner.green() < 60, qPrintable(corner.name()));
        QCOMPARE(read.pixelColor(read.width() * 7 / 8, read.height() * 7 / 8), QColor(Qt::white));
    }

    // A file that is no picture of an accepted kind is refused with a message naming it.
    void notAPictureRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("公司名称,地址\n青禾,广州\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("PNG cut short") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("SVG") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");
    }
    void notAPictureRefused()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("logo.png"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        out.close();
        try {
            CompanyLogo::fromFile(file);
            QFAIL("accepted as a logo");
        } catch (const CoreError &error) {
            QVERIFY2(error.userMessage().contains(QStringLiteral("logo.png")), qPrintable(error.userMessage()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSystemSettings)
#include "tst_systemsettings.moc"
