/*
 * Checks DataGrid, a table widget placed over a proxy model. Most tests use the four-column
 * QStandardItemModel from makeModel, and two use a QSqlQueryModel over a TempDatabase's usertable.
 * Tests read display order, sorting, filtering and colours through grid.view() and grid.proxy().
 * sourceModel() and currentSourceRow() keep the unsorted source rows, so a test can compare the
 * two sides. The layout tests write an ini file in the run's temporary directory, through
 * saveLayout or GridLayoutFile::save, and read it back with restoreLayout. cleanup deletes that
 * file after every test, so no saved section carries into the next.
 */
#include "support/GridClicks.h"
#include "support/TempDatabase.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/DataGridFooter.h"

#include "core/db/Sql.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

// The shared grid: sorting, footer, colours, Enter, pick lists and the saved column layout.
class TestDataGrid : public QObject
{
    Q_OBJECT

private:
    static QStandardItemModel *makeModel(QObject *parent)
    {
        // Starts with no rows and four columns; the header labels are also the field names the
        // tests use to look up columns.
        auto *model = new QStandardItemModel(0, 4, parent);
        model->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("金额"),
                                          QStringLiteral("状态")});
        // Rows 乙/2/20.5, 甲/1/10.25, 丙/3/30.0: neither names nor quantities are in order, so any
        // sort changes the first row. The amounts add up to 60.75 and the quantities to 6.
        const QList<QList<QVariant>> rows = {{QStringLiteral("乙"), 2, 20.5, QStringLiteral("已打印")},
                                             {QStringLiteral("甲"), 1, 10.25, QStringLiteral("未打印")},
                                             {QStringLiteral("丙"), 3, 30.0, QStringLiteral("已作废")}};
        for (const auto &values : rows) {
            QList<QStandardItem *> items;
            for (const QVariant &value : values) {
                auto *item = new QStandardItem;
                // Values go in under EditRole with their own types, so numbers stay numbers for
                // sorting, sums and decimals.
                item->setData(value, Qt::EditRole);
                items << item;
            }
            model->appendRow(items);
        }
        return model;
    }

    // One file name inside m_dir, shared by every test.
    QString iniPath() const { return m_dir.filePath(QStringLiteral("qvjxc.ini")); }

private slots:
    void cleanup() { QFile::remove(iniPath()); }

    void fieldNamesTitlesAndVisibility()
    {
        TempDatabase db;
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("SELECT 用户, 权限 FROM usertable"), db.db());
        // The header text of column 0 changes, but the check below shows the field name 用户 is
        // kept.
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("操作员"));
        DataGrid grid;
        grid.setSourceModel(&model);
        // A query's columns are named by their fields even when the header text differs.
        QCOMPARE(grid.fieldNames(), (QStringList{QStringLiteral("用户"), QStringLiteral("权限")}));
        grid.setColumnTitle(QStringLiteral("权限"), QStringLiteral("级别"));
        QCOMPARE(grid.view()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("级别"));
        grid.setColumnVisible(QStringLiteral("用户"), false);
        QVERIFY(grid.view()->isColumnHidden(0));
        QVERIFY(!grid.isColumnVisible(QStringLiteral("用户")));
        QCOMPARE(grid.column(QStringLiteral("没有")), -1);
        grid.setColumnVisible(QStringLiteral("没有"), false); // unknown fields are ignored
    }

    // A screen names the columns it shows in their order; the rest (and unknown names) stay out.
    void showOnlyColumnsInTheirOrder()
    {
        DataGrid grid;
        grid.setSourceModel(makeModel(&grid));
        grid.showOnlyColumns({QStringLiteral("状态"), QStringLiteral("名称"), QStringLiteral("金额")});
        QStringList shown;
        QHeaderView *header = grid.view()->horizontalHeader();
        // Walks the header in visual order and maps each position back to its logical column,
        // keeping only the shown ones.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                shown << grid.fieldName(logical);
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("状态"), QStringLiteral("名称"), QStringLiteral("金额")}));
        QVERIFY(!grid.isColumnVisible(QStringLiteral("数量")));
    }

    void titleClickSortsWithMarker()
    {
        DataGrid grid;
        grid.setSourceModel(makeModel(&grid));
        grid.resize(600, 300);
        grid.show();
        QHeaderView *header = grid.view()->horizontalHeader();
        auto firstName = [&] { return grid.view()->model()->index(0, 0).data().toString(); };
        QCOMPARE(firstName(), QStringLiteral("乙")); // the model's order until a title is clicked
        // The middle of the 数量 title, in header viewport coordinates.
        const QPoint quantityTitle(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, quantityTitle);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // Ascending by quantity puts 甲 (1) first; the second click turns the order around and puts
        // 丙 (3) first.
        QCOMPARE(firstName(), QStringLiteral("甲"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, quantityTitle);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(firstName(), QStringLiteral("丙"));
    }

    // Screens follow the current row through this signal, also after the source model is replaced.
    void currentRowChangeReportsSourceRow()
    {
        DataGrid grid;
        grid.setSourceModel(makeModel(&grid));
        // Replaces the first model with a second one; the spy then checks that the signal still
        // comes for the new model.
        grid.setSourceModel(makeModel(&grid));
        QSignalSpy spy(&grid, &DataGrid::currentSourceRowChanged);
        // Descending by quantity puts 丙 at view row 0, which is source row 2; the signal argument
        // must equal that source row.
        grid.view()->sortByColumn(1, Qt::DescendingOrder);
        grid.view()->setCurrentIndex(grid.view()->model()->index(0, 0));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), grid.currentSourceRow());
        QCOMPARE(grid.sourceModel()->index(grid.currentSourceRow(), 0).data().toString(), QStringLiteral("丙"));
    }

    // A left double-click anywhere among the rows is reported, below the last row and in an empty
    // grid too, where the view's own doubleClicked never comes; another button is not.
    void doubleClickAnywhereAmongTheRows_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("onRow");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("reported");
        QTest::newRow("on a row") << false << true << Qt::LeftButton << 1;
        QTest::newRow("below the rows") << false << false << Qt::LeftButton << 1;
        QTest::newRow("empty grid") << true << false << Qt::LeftButton << 1;
        QTest::newRow("right button") << false << false << Qt::RightButton << 0;
    }
    void doubleClickAnywhereAmongTheRows()
    {
        QFETCH(bool, empty);
        QFETCH(bool, onRow);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, reported);
        // Parented to the test object, not to the grid, and deleted at the end of each data row.
        QStandardItemModel *model = makeModel(this);
        if (empty)
            model->removeRows(0, model->rowCount());
        DataGrid grid;
        grid.setSourceModel(model);
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy spy(&grid, &DataGrid::viewportDoubleClicked);
        QTableView *view = grid.view();
        const QPoint at = onRow ? GridClicks::onRow(view, 1) : GridClicks::belowRows(view);
        // Makes sure the point lands on a cell only in the "on a row" case.
        QCOMPARE(view->indexAt(at).isValid(), onRow);
        GridClicks::doubleClick(view, at, button);
        QCOMPARE(spy.count(), reported);
        delete model;
    }

    void fixedDecimalsOnlyChangeTheDisplay()
    {
        DataGrid grid;
        QStandardItemModel *model = makeModel(&grid);
        grid.setSourceModel(model);
        // Row 0 of 数量 becomes 12.5 and row 1 an empty string, so the display format meets both a
        // fraction and a blank value.
        model->setData(model->index(0, 1), 12.5);
        model->setData(model->index(1, 1), QString());
        grid.setColumnDecimals(QStringLiteral("数量"), 2);
        const QModelIndex shown = grid.proxy()->mapFromSource(model->index(0, 1));
        // Only the displayed text gets two decimals; EditRole still gives 12.5, a blank stays
        // blank, and other columns are untouched.
        QCOMPARE(shown.data().toString(), QStringLiteral("12.50"));
        QCOMPARE(shown.data(Qt::EditRole).toDouble(), 12.5);
        QCOMPARE(grid.proxy()->mapFromSource(model->index(1, 1)).data().toString(), QString());
        QCOMPARE(grid.proxy()->mapFromSource(model->index(0, 0)).data().toString(), model->index(0, 0).data().toString());
    }

    void footerSumsFollowData()
    {
        DataGrid grid;
        QStandardItemModel *model = makeModel(&grid);
        grid.setSourceModel(model);
        // The footer stays hidden until a footer text or sum is set.
        QVERIFY(grid.findChild<QWidget *>(QStringLiteral("footer"))->isHidden());
        grid.setFooterText(QStringLiteral("名称"), QStringLiteral("合计"));
        grid.setFooterSum(QStringLiteral("金额"));
        // With 0 decimals the quantities 2 + 1 + 3 read "6"; 金额 without a decimals argument shows
        // 20.5 + 10.25 + 30.0 as "60.75".
        grid.setFooterSum(QStringLiteral("数量"), 0);
        QVERIFY(!grid.findChild<QWidget *>(QStringLiteral("footer"))->isHidden());
        QCOMPARE(grid.footerText(QStringLiteral("名称")), QStringLiteral("合计"));
        QCOMPARE(grid.footerText(QStringLiteral("金额")), QStringLiteral("60.75"));
        QCOMPARE(grid.footerText(QStringLiteral("数量")), QStringLiteral("6"));

        // 1.0 + 10.25 + 30.0 = 41.25; removing 丙's row leaves 1.0 + 10.25 = 11.25; filtering to 甲
        // leaves 10.25.
        model->setData(model->index(0, 2), 1.0);
        QCOMPARE(grid.footerText(QStringLiteral("金额")), QStringLiteral("41.25"));
        model->removeRow(2);
        QCOMPARE(grid.footerText(QStringLiteral("金额")), QStringLiteral("11.25"));
        // Sums count the rows shown.
        grid.proxy()->setFilterKeyColumn(0);
        grid.proxy()->setFilterFixedString(QStringLiteral("甲"));
        QCOMPARE(grid.footerText(QStringLiteral("金额")), QStringLiteral("10.25"));
    }

    // A footer text wider than its column is never cut silently: whatever narrows the column, the
    // grid widens it back; only the clerk's own drag makes it narrower, and then the text shows "…".
    void footerTextNeverShowsCut()
    {
        DataGrid grid;
        grid.setSourceModel(makeModel(&grid));
        grid.resize(600, 300);
        grid.show();
        const QString text = QStringLiteral("1234567890123.45");
        QFont bold = grid.font();
        bold.setBold(true);
        // The footer writes bold, 4 pixels in from either edge of its cell.
        const int needed = QFontMetrics(bold).horizontalAdvance(text) + 8;
        const int amount = grid.column(QStringLiteral("金额"));
        const int narrow = 40;
        // Without this, the narrow width would already fit the text and the checks below would
        // prove nothing.
        QVERIFY(needed > narrow);
        const auto width = [&] { return grid.view()->columnWidth(amount); };

        // The column is made narrow first, so the text arrives on a column too small for it.
        grid.setColumnWidth(QStringLiteral("金额"), narrow);
        grid.setFooterText(QStringLiteral("金额"), text);
        QVERIFY2(width() >= needed, "the text set on a narrow column");
        grid.setColumnWidth(QStringLiteral("金额"), narrow);
        QVERIFY2(width() >= needed, "a width set under the text");
        // The current layout with only 金额's width lowered stands in for a saved layout narrower
        // than the text.
        GridLayout layout = grid.columnLayout();
        for (GridLayout::Column &column : layout.columns) {
            if (column.field == QStringLiteral("金额"))
                column.width = narrow;
        }
        grid.applyColumnLayout(layout);
        QVERIFY2(width() >= needed, "a saved layout narrower than the text");
        // The longer text arrives while the column is hidden; showing the column again must still
        // widen it.
        grid.setColumnVisible(QStringLiteral("金额"), false);
        grid.setFooterText(QStringLiteral("金额"), text + QStringLiteral("9"));
        grid.setColumnVisible(QStringLiteral("金额"), true);
        QVERIFY2(width() >= QFontMetrics(bold).horizontalAdvance(text + QStringLiteral("9")) + 8,
                 "a longer text set while the column was hidden");
        grid.setFooterText(QStringLiteral("金额"), text);

        // The clerk drags the column narrower: the cell shows the text elided, its start kept.
        grid.view()->horizontalHeader()->resizeSection(amount, narrow + 20);
        QCOMPARE(width(), narrow + 20);
        auto *footer = grid.findChild<DataGridFooter *>(QStringLiteral("footer"));
        const QString shown = footer->shownText(amount, width());
        const QString mark = shown.endsWith(QChar(0x2026)) ? QString(QChar(0x2026)) : QStringLiteral("..."); // as the font has it
        QVERIFY2(shown.endsWith(mark) && text.startsWith(shown.chopped(mark.size())), qPrintable(shown));
        // The elided text fits within the column minus the 8 pixels of padding.
        QVERIFY(QFontMetrics(bold).horizontalAdvance(shown) <= width() - 8);
        // At the needed width the whole text shows again.
        QCOMPARE(footer->shownText(amount, needed), text);
    }

    void rowColoursFromProvider()
    {
        DataGrid grid;
        QStandardItemModel *model = makeModel(&grid);
        grid.setSourceModel(model);
        // The provider is called with a source row and reads 状态 in that row of the source model.
        grid.setRowBackground([model](int row) {
            return model->index(row, 3).data().toString() == QStringLiteral("已作废") ? QBrush(Qt::red) : QBrush();
        });
        grid.view()->sortByColumn(1, Qt::DescendingOrder); // the colour stays with its row
        // Descending by quantity puts 丙, marked 已作废, first and red; 乙 in view row 1 has no brush,
        // so the role is invalid.
        QCOMPARE(grid.view()->model()->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
        QVERIFY(!grid.view()->model()->index(1, 2).data(Qt::BackgroundRole).isValid());
    }

    void enterMovesToNextVisibleCell()
    {
        DataGrid grid;
        QStandardItemModel *model = makeModel(&grid);
        grid.setSourceModel(model);
        grid.setColumnVisible(QStringLiteral("数量"), false);
        // Visual order becomes 状态, 名称, 数量 (hidden), 金额; the test starts on logical column 0, 名称.
        grid.view()->horizontalHeader()->moveSection(3, 0); // 状态 shown first
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QTableView *view = grid.view();
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex().column(), 2); // 数量 is hidden
        QTest::keyClick(view, Qt::Key_Return);
        // From 金额, the last shown column, Enter moves to 状态 (logical 3), the first visual column
        // of the next row.
        QCOMPARE(view->currentIndex().row(), 1); // after the last column: the first one of the next row
        QCOMPARE(view->currentIndex().column(), 3);

        // Enter in an editor writes the value and moves on.
        view->setCurrentIndex(view->model()->index(1, 0));
        view->edit(view->currentIndex());
        auto *editor = QApplication::focusWidget();
        QVERIFY(editor);
        QTest::keyClicks(editor, "X");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(model->index(1, 0).data().toString(), QStringLiteral("X"));
        QCOMPARE(view->currentIndex().column(), 2);
    }

    void pickListEditsWithDropDown()
    {
        DataGrid grid;
        QStandardItemModel *model = makeModel(&grid);
        grid.setSourceModel(model);
        // A pick list makes the cell's editor a combo box with these choices.
        grid.setPickList(QStringLiteral("状态"), {QStringLiteral("已签回"), QStringLiteral("已收款")});
        QCOMPARE(grid.pickList(QStringLiteral("状态")).size(), 2);
        grid.show();
        QTableView *view = grid.view();
        view->setCurrentIndex(view->model()->index(0, 3));
        view->edit(view->currentIndex());
        auto *combo = view->findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        // The combo opens on the cell's current value, which is not one of the two choices.
        QCOMPARE(combo->currentText(), QStringLiteral("已打印"));
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_COMPARE(model->index(0, 3).data().toString(), QStringLiteral("已收款"));
        // An empty list removes the pick list.
        grid.setPickList(QStringLiteral("状态"), {});
        QVERIFY(grid.pickList(QStringLiteral("状态")).isEmpty());
    }

    void layoutSurvivesRestart()
    {
        {
            DataGrid grid;
            grid.setSourceModel(makeModel(&grid));
            QHeaderView *header = grid.view()->horizontalHeader();
            // 金额 (logical 2) moves to visual position 0.
            header->moveSection(header->visualIndex(2), 0); // 金额 first
            grid.setColumnWidth(QStringLiteral("名称"), 173);
            grid.setColumnWidth(QStringLiteral("状态"), 66);
            // The width of 66 is set before the column is hidden; showing it again later must
            // restore that width.
            grid.setColumnVisible(QStringLiteral("状态"), false);
            grid.view()->sortByColumn(1, Qt::DescendingOrder);
            QVERIFY(grid.saveLayout(iniPath(), QStringLiteral("shd")));
        }
        DataGrid grid;
        grid.setSourceModel(makeModel(&grid));
        QVERIFY(grid.restoreLayout(iniPath(), QStringLiteral("SHD"))); // section names ignore case
        QHeaderView *header = grid.view()->horizontalHeader();
        // Logical 2 is first again; sectionSize(0) asks for logical column 0, 名称, which gets its
        // 173 back.
        QCOMPARE(header->logicalIndex(0), 2);
        QCOMPARE(header->sectionSize(0), 173);
        QVERIFY(!grid.isColumnVisible(QStringLiteral("状态")));
        grid.setColumnVisible(QStringLiteral("状态"), true); // shown again at the width it had
        QCOMPARE(grid.view()->columnWidth(3), 66);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // The saved descending sort by quantity is reapplied, so 丙 (3) leads.
        QCOMPARE(grid.view()->model()->index(0, 0).data().toString(), QStringLiteral("丙"));
        // Saving under another case replaces the section instead of adding a second one.
        QVERIFY(grid.saveLayout(iniPath(), QStringLiteral("Shd")));
        QSettings ini(iniPath(), QSettings::IniFormat);
        // Only one section is left, named as in the last save.
        QCOMPARE(ini.childGroups(), QStringList{QStringLiteral("Shd")});
    }

    void layoutKeyedByFieldName()
    {
        GridLayout saved;
        // Each entry is field, width and visible; the first field does not exist in the model.
        saved.columns = {{QStringLiteral("已删除的栏"), 50, true}, {QStringLiteral("状态"), 90, true},
                         {QStringLiteral("名称"), 120, false}};
        QVERIFY(GridLayoutFile::save(iniPath(), QStringLiteral("h"), saved));
        DataGrid grid;
        grid.setSourceModel(makeModel(&grid));
        QVERIFY(grid.restoreLayout(iniPath(), QStringLiteral("h")));
        const GridLayout now = grid.columnLayout();
        QStringList order;
        for (const auto &column : now.columns)
            order << column.field;
        // Unknown fields are skipped; columns the file does not name follow in their design order.
        QCOMPARE(order, (QStringList{QStringLiteral("状态"), QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("金额")}));
        QVERIFY(!grid.isColumnVisible(QStringLiteral("名称")));
    }

    void damagedLayoutLeavesDesign_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Every row must make restoreLayout fail and leave the columns exactly as they were.
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("other section") << QByteArray("[cp]\nFields=名称\nWidths=10\nVisible=1\n");
        // Two fields but only one width.
        QTest::newRow("lists of different length") << QByteArray("[h]\nFields=名称, 数量\nWidths=10\nVisible=1, 1\n");
        QTest::newRow("width not a number") << QByteArray("[h]\nFields=名称\nWidths=abc\nVisible=1\n");
        QTest::newRow("negative width") << QByteArray("[h]\nFields=名称\nWidths=-5\nVisible=1\n");
        QTest::newRow("field twice") << QByteArray("[h]\nFields=名称, 名称\nWidths=10, 20\nVisible=1, 1\n");
        // The explicit length keeps the embedded NUL byte; without it the array would end at the
        // first byte.
        QTest::newRow("garbage") << QByteArray("\x00\xff[h\n=\n[[[", 12);
    }
    void damagedLayoutLeavesDesign()
    {
        QFETCH(QByteArray, content);
        // Empty content means no file is written; cleanup has already removed the previous one.
        if (!content.isEmpty()) {
            QFile file(iniPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        DataGrid grid;
        grid.setSourceModel(makeModel(&grid));
        // A non-default width, so a reset to defaults would also show up as a difference.
        grid.setColumnWidth(QStringLiteral("名称"), 77);
        const GridLayout before = grid.columnLayout();
        QVERIFY(!grid.restoreLayout(iniPath(), QStringLiteral("h")));
        const GridLayout after = grid.columnLayout();
        QCOMPARE(after.columns.size(), before.columns.size());
        for (int i = 0; i < before.columns.size(); ++i) {
            QCOMPARE(after.columns[i].field, before.columns[i].field);
            QCOMPARE(after.columns[i].width, before.columns[i].width);
            QCOMPARE(after.columns[i].visible, before.columns[i].visible);
        }
    }

    void newQueryKeepsArrangement()
    {
        TempDatabase db;
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("SELECT 用户, 职务, 权限 FROM usertable"), db.db());
        DataGrid grid;
        grid.setSourceModel(&model);
        grid.setColumnTitle(QStringLiteral("权限"), QStringLiteral("级别"));
        grid.setColumnVisible(QStringLiteral("职务"), false);
        // 权限 moves to the front.
        grid.view()->horizontalHeader()->moveSection(2, 0);
        // A new query resets the model's columns; the hidden column, the moved section and the
        // custom title must all survive.
        model.setQuery(QStringLiteral("SELECT 用户, 职务, 权限 FROM usertable WHERE 用户 = 'Admin'"), db.db());
        QVERIFY(!grid.isColumnVisible(QStringLiteral("职务")));
        QCOMPARE(grid.view()->horizontalHeader()->logicalIndex(0), 2);
        QCOMPARE(grid.columnTitle(QStringLiteral("权限")), QStringLiteral("级别"));
    }

private:
    // Created once for the test object; iniPath places the shared ini file inside it.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
