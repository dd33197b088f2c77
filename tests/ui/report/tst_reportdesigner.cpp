/*
 * Drives ReportDesigner through a temporary database and checks that edits made with keys, mouse
 * drags, direct calls and the property panel land in currentTemplate, undo and redo as a whole,
 * and save back to where the format came from. Each database test builds its own TempDatabase and
 * AppContext, opens the designer on a row found by name through ReportFormats, and reads the saved
 * result back through ReportDocument. The last test opens the designer on a file path instead of a
 * database row.
 */
#include "core/app/AppContext.h"
#include "report/ReportDocument.h"
#include "report/ReportFormats.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/report/ReportDesigner.h"

#include <QGraphicsView>
#include <QLineEdit>
#include <QUndoStack>
#include <QtTest>

class TestReportDesigner : public QObject
{
    Q_OBJECT

private:
    // Scans bands, then items within each band, and returns the first item with this name as band
    // and item indexes; when no item has the name it returns a default-constructed ItemRef.
    static ItemRef refOf(const ReportTemplate &t, const QString &name)
    {
        for (int b = 0; b < t.bands.size(); ++b) {
            for (int i = 0; i < t.bands[b].items.size(); ++i) {
                if (t.bands[b].items[i].name == name)
                    return {b, i};
            }
        }
        return {};
    }

private slots:
    void editUndoRedoAndSaveBackToTheSameRow()
    {
        TempDatabase temp;
        AppContext context(temp.db(), temp.folder());
        const qint64 id = ReportFormats::find(temp.db(), QStringLiteral("送货单(二等分)"))->id;
        ReportDesigner designer(&context, id);
        designer.show();
        // Kept by value, so the undo check below compares against the template as it was before
        // any edit.
        const ReportTemplate original = designer.currentTemplate();
        QVERIFY(!designer.isModified());

        // Select the number and nudge it right with the keyboard, then resize it.
        const ItemRef number = refOf(original, QStringLiteral("shdno"));
        designer.select({number});
        auto *view = designer.findChild<QGraphicsView *>(QStringLiteral("designView"));
        view->setFocus();
        // A plain arrow moves the item and Shift with an arrow resizes it; the checks below expect
        // each press to change the value by 0.5.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        const ReportItem &moved = designer.currentTemplate().bands[number.band].items[number.item];
        const ReportItem &before = original.bands[number.band].items[number.item];
        QCOMPARE(moved.x, before.x + 0.5);
        QCOMPARE(moved.height, before.height + 0.5);

        // Add a text, copy and paste it: the copy gets a name of its own.
        designer.addItem(ReportItem::Kind::Text);
        // The first text added is named Memo1, exactly once; pasting the copy then gives Memo2
        // rather than a second Memo1.
        QCOMPARE(designer.currentTemplate().itemNames().count(QStringLiteral("Memo1")), 1);
        designer.copySelection();
        designer.paste();
        QVERIFY(designer.currentTemplate().itemNames().contains(QStringLiteral("Memo2")));

        // The property panel renames the pasted item.
        auto *name = designer.findChild<QLineEdit *>(QStringLiteral("propName"));
        name->setText(QStringLiteral("beizhu"));
        // The rename is applied by emitting editingFinished, as when a user leaves the field.
        emit name->editingFinished();
        QVERIFY(designer.currentTemplate().itemNames().contains(QStringLiteral("beizhu")));

        designer.deleteSelection();
        QVERIFY(!designer.currentTemplate().itemNames().contains(QStringLiteral("beizhu")));

        // Undo everything returns exactly to the original; redo brings it all back.
        const ReportTemplate edited = designer.currentTemplate();
        // Undoing until the stack is empty only returns to the original if every edit above, the
        // key presses included, went onto the undo stack.
        while (designer.undoStack()->canUndo())
            designer.undoStack()->undo();
        QVERIFY(designer.currentTemplate() == original);
        while (designer.undoStack()->canRedo())
            designer.undoStack()->redo();
        QVERIFY(designer.currentTemplate() == edited);

        // Saving clears the modified flag and writes to the row the designer was opened on, so
        // loading the format by the same name gives the edited template.
        QVERIFY(designer.save());
        QVERIFY(!designer.isModified());
        QVERIFY(ReportDocument::fromBbmc(temp.db(), QStringLiteral("送货单(二等分)"))->reportTemplate() == edited);
    }

    void mouseDragMovesAnItem()
    {
        TempDatabase temp;
        AppContext context(temp.db(), temp.folder());
        ReportDesigner designer(&context, ReportFormats::find(temp.db(), QStringLiteral("销售单"))->id);
        designer.show();
        // Mapping between view and scene needs a shown, laid-out view, so the test waits for the
        // window to be exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        const ItemRef ref = refOf(designer.currentTemplate(), QStringLiteral("gystel"));
        const ReportItem before = designer.currentTemplate().bands[ref.band].items[ref.item];
        auto *view = designer.findChild<QGraphicsView *>(QStringLiteral("designView"));
        // Centring on the item keeps it inside the viewport, so the mapped start point lands on
        // it.
        view->centerOn(designer.scene()->itemFor(ref));
        const QPoint start = view->mapFromScene(designer.scene()->itemFor(ref)->sceneBoundingRect().center());
        const QPoint end = start + QPoint(40, 0);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
        // QTest::mouseMove carries no held buttons, so the move is built by hand with the left
        // button down to make it a drag.
        QMouseEvent move(QEvent::MouseMove, end, view->viewport()->mapToGlobal(end), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, end);
        // Polled, since the new position may arrive after the release; a 40 pixel drag must raise
        // x by more than 5, while y stays the same.
        QTRY_VERIFY(designer.currentTemplate().bands[ref.band].items[ref.item].x > before.x + 5);
        QCOMPARE(designer.currentTemplate().bands[ref.band].items[ref.item].y, before.y);
        // One undo restores x, so the whole drag is a single undo step.
        designer.undoStack()->undo();
        QCOMPARE(designer.currentTemplate().bands[ref.band].items[ref.item].x, before.x);
    }

    void closingWithChangesAsks()
    {
        TempDatabase temp;
        AppContext context(temp.db(), temp.folder());
        const qint64 id = ReportFormats::find(temp.db(), QStringLiteral("入库单"))->id;
        ReportDesigner designer(&context, id);
        designer.addBand(ReportBand::Type::Summary);
        // The closer answers No to the save question that reject raises, so the stored format
        // keeps its 4 bands and the added summary band is dropped.
        MessageBoxCloser closer(QMessageBox::No);
        designer.reject();
        QCOMPARE(closer.lastText(), QStringLiteral("报表格式已修改，是否保存？"));
        QCOMPARE(ReportDocument::fromBbmc(temp.db(), QStringLiteral("入库单"))->reportTemplate().bands.size(), 4);
    }

    // Opened on a file path, the designer needs no database and saves to that same file; the first
    // barcode added is named Barcode1 and is the saved template's only item.
    void labelFileIsEditedInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sptm.fr3"));
        ReportDesigner designer(path);
        designer.addItem(ReportItem::Kind::Barcode);
        QVERIFY(designer.save());
        QCOMPARE(ReportDocument::fromFile(path).reportTemplate().itemNames(), QStringList{QStringLiteral("Barcode1")});
    }
};

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
