/*
 * Builds the customer or supplier list page on top of ListPage. A PartyTableModel of the chosen
 * kind feeds the shared grid, whose columns are laid out from a fixed table for that kind; the
 * toolbar buttons hand delete, print, import and the two exports to ListPage helpers. Search text
 * reaches the model and re-selects only while no edits are pending, and showEvent and reload
 * refresh the list the same way. For customers, a save, an import and leaving the page each emit
 * customersChanged on the context, and a delete first asks PartyTableModel whether it must be
 * refused.
 */
#include "ui/masterdata/PartyListPage.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "core/io/SheetExportLayout.h"
#include "core/masterdata/PartyImport.h"
#include "report/grid/GridPrintData.h"
#include "ui/report/Form3.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>

namespace {

// One entry of the default column order: the table field and an optional caption to show in its
// place.
struct GridColumn
{
    const char *field;
    const char *caption; // nullptr: the field name
};

// The grid's columns in their default order; other columns of the table stay hidden at the end.
const GridColumn customerColumns[] = {
    {"客户编号", nullptr}, {"客户名称", nullptr}, {"联系人", nullptr}, {"联系电话", nullptr},
    {"手机", nullptr},     {"传真", nullptr},     {"QQ", nullptr},     {"EMAIL", nullptr},
    {"网址", nullptr},     {"送货地址", "地址"},  {"备注", nullptr},   {"是否打印单价", "不打印单价"},
};
const GridColumn supplierColumns[] = {
    {"编号", nullptr}, {"名称", nullptr}, {"地址", nullptr}, {"联系人", nullptr}, {"电话", nullptr}, {"手机", nullptr},
    {"传真", nullptr}, {"EMAIL", nullptr}, {"QQ", nullptr},  {"网址", nullptr},   {"备注", nullptr},
};

// Any kind other than Customers maps to the supplier import.
PartyImport::Kind importKind(PartyTableModel::Kind kind)
{
    return kind == PartyTableModel::Kind::Customers ? PartyImport::Kind::Customers : PartyImport::Kind::Suppliers;
}

} // namespace

// The model is created and selected before setUpList receives it. setUpColumns runs after
// setUpList because it looks up columns in the grid.
PartyListPage::PartyListPage(AppContext *context, Kind kind, QWidget *parent)
    : ListPage(context, parent), m_kind(kind)
{
    const bool customers = isCustomers();
    setObjectName(customers ? QStringLiteral("custForm") : QStringLiteral("gysForm"));
    setWindowTitle(title());
    m_parties = new PartyTableModel(context->db(), kind, this);
    m_parties->select();
    setUpList(m_parties, customers ? QStringLiteral("custgrid") : QStringLiteral("gysgrid"),
              customers ? QStringLiteral("销售管理-客户") : QStringLiteral("采购管理-供应商"),
              customers ? QStringLiteral("cust") : QStringLiteral("gys"), QStringLiteral("查找"));
    searchEdit()->setObjectName(customers ? QStringLiteral("khloc") : QStringLiteral("gysloc"));
    setUpColumns();

    addBatchButtons();
    connect(addButton(QStringLiteral("sc"), QStringLiteral("删除&D")), &QPushButton::clicked, this, &PartyListPage::deleteCurrent);
    // The print button carries a menu, and custom print is added to it as one more entry.
    QToolButton *printButton = addPrintButton(QStringLiteral("dy"));
    printButton->menu()->addAction(QStringLiteral("自定义打印"), this, &PartyListPage::print);
    const QString importCaption = customers ? QStringLiteral("导入客户") : QStringLiteral("导入供应商");
    // importCaption is captured by value because the local string is gone by the time the button
    // is clicked.
    connect(addButton(QStringLiteral("dlgys"), importCaption), &QPushButton::clicked, this, [this, importCaption] {
        logAction(importCaption);
        startImport(QStringLiteral("XLS (*.xls *.XLS *.xlsx *.csv)"), importFactory(),
                    PartyImport::successMessage(importKind(m_kind)), SheetImport::failureMessage());
    });
    // The Excel export puts the page title above the list, while the WPS export below uses the
    // plain layout and passes true for its format.
    connect(addButton(QStringLiteral("ext"), QStringLiteral("导出E&xcel")), &QPushButton::clicked, this, [this] {
        logAction(QStringLiteral("导出Excel"));
        exportGrid(title(), SheetExportLayout::titledList(title(), false), false);
    });
    connect(addButton(QStringLiteral("dcwps"), QStringLiteral("导出&WPS")), &QPushButton::clicked, this, [this] {
        logAction(QStringLiteral("导出WPS"));
        exportGrid(title(), SheetExportLayout::plainList(true), true);
    });
    addToolbarStretch();

    // For suppliers each change of the search text is logged as 查找. Customer searches are not
    // logged.
    connect(searchEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!isCustomers())
            logAction(QStringLiteral("查找"));
        // A new search drops nothing pending: it waits until the edits are saved or cancelled.
        if (m_parties->isDirty())
            return;
        // The filter is stored first and then select re-queries, so the grid shows only the rows
        // matching the new text.
        m_parties->setSearchText(text);
        m_parties->select();
    });
    // Only customers emit here, matching saved() and left().
    connect(this, &ListPage::importFinished, this, [this] {
        if (isCustomers())
            emit m_context->customersChanged();
    });
}

// When the page goes away without having been closed, pending edits are still written. A CoreError
// is swallowed because an exception must not leave a destructor.
PartyListPage::~PartyListPage()
{
    if (!wasClosed()) {
        try {
            writePending();
        } catch (const CoreError &) {
        }
    }
}

QString PartyListPage::title() const
{
    return isCustomers() ? QStringLiteral("客户资料") : QStringLiteral("供应商资料");
}

// Lays out the kind's listed columns first, visible, and hides all other fields at the end.
// Example for customers: 送货地址 is captioned 地址 at width 90; 联系电话 contains 电话 and 手机 matches by
// name, so both get width 110. A field not in the list, such as psid, is appended hidden at width
// 80.
void PartyListPage::setUpColumns()
{
    DataGrid *grid = this->grid();
    GridLayout layout;
    const auto add = [&](const GridColumn &column) {
        const QString field = QString::fromUtf8(column.field);
        // A listed field the table does not have is skipped, so no layout entry points at a
        // missing column.
        if (grid->column(field) < 0)
            return;
        if (column.caption)
            grid->setColumnTitle(field, QString::fromUtf8(column.caption));
        // Telephone numbers are the longest values of the narrow columns.
        const bool phone = field.contains(QStringLiteral("电话")) || field == QStringLiteral("手机");
        layout.columns.append({field, phone ? 110 : 90, true});
    };
    if (isCustomers())
        std::for_each(std::begin(customerColumns), std::end(customerColumns), add);
    else
        std::for_each(std::begin(supplierColumns), std::end(supplierColumns), add);
    // Every remaining field is appended hidden. none_of matches by field name, so no field appears
    // twice.
    for (const QString &field : grid->fieldNames()) {
        if (std::none_of(layout.columns.cbegin(), layout.columns.cend(), [&](const auto &c) { return c.field == field; }))
            layout.columns.append({field, 80, false});
    }
    grid->applyColumnLayout(layout);
}

// The factory captures the database and the import kind by value rather than the page. Each call
// builds a fresh PartyImport that takes over the sheet table.
ListPage::ImportFactory PartyListPage::importFactory() const
{
    return [db = m_context->db(), kind = importKind(m_kind)](SheetTable &&table) {
        return std::make_unique<PartyImport>(db, kind, std::move(table));
    };
}

// Takes the same path as the import button but skips the file dialog, so the success and failure
// texts match the button's.
void PartyListPage::importFile(const QString &path)
{
    runImportFile(path, importFactory(), PartyImport::successMessage(importKind(m_kind)), SheetImport::failureMessage());
}

void PartyListPage::saved()
{
    if (isCustomers())
        emit m_context->customersChanged(); // the tree is built afresh
}

// A negative source row means no row is current, and nothing happens. For customers, the refusal
// is looked up by the row's psid before the confirmation is shown.
void PartyListPage::deleteCurrent()
{
    const int row = grid()->currentSourceRow();
    if (row < 0)
        return;
    if (isCustomers()) {
        // Sub-customers would vanish from the tree, which is built from the top: refused as the tree refuses it.
        const QString refusal = PartyTableModel::deleteRefusal(m_context->db(), m_parties->record(row).value(QStringLiteral("psid")));
        // A non-empty refusal text is shown as is, and the row is kept.
        if (!refusal.isEmpty()) {
            MessageBoxes::warning(this, refusal, QStringLiteral("提示信息"));
            return;
        }
    }
    deleteCurrentRow(isCustomers() ? QStringLiteral("您是否真的要删除这笔客户记录吗?")
                                   : QStringLiteral("您是否真的要删除这笔供应商记录吗?"));
}

// Form3 lets the user pick the grid columns to print. The header shows the title centred and page
// placeholders on the right, and the footer names the 开单人 stored in the settings row.
void PartyListPage::print()
{
    logAction(QStringLiteral("自定义打印"));
    Form3::shared()->choose(grid());
    GridPrintData data;
    data.headerCentre = title();
    data.headerRight = QStringLiteral("\r\r第&[Page]页 共&[Pages]页");
    data.textAfter = QStringLiteral("\r制表人: ") + SettingsRow::load(m_context->db()).text(QStringLiteral("开单人"))
        + QStringLiteral("                           审核人:             ");
    printGrid(data);
}

// Spontaneous show events come from the window system, for example when the window is restored, so
// they skip the refresh. An internal show restores the saved layout under cust or gys and re-reads
// the rows unless edits are pending.
void PartyListPage::showEvent(QShowEvent *event)
{
    ListPage::showEvent(event);
    if (event->spontaneous())
        return;
    grid()->restoreLayout(layoutFile(), isCustomers() ? QStringLiteral("cust") : QStringLiteral("gys"));
    if (!m_parties->isDirty())
        reload();
}

// Only the customer page emits here, and it does so on every leave, whether or not anything
// changed.
void PartyListPage::left()
{
    // The tree is built afresh whenever the customer screen is left.
    if (isCustomers())
        emit m_context->customersChanged();
}

void PartyListPage::writePending()
{
    m_parties->savePending();
}

// Re-applies the current search text, so a reload keeps the visible filter.
void PartyListPage::reload()
{
    m_parties->setSearchText(searchEdit()->text());
    m_parties->select();
}
