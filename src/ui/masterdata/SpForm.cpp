/*
 * Builds the product list page on top of ListPage. A ProductTableModel feeds the grid, whose
 * columns come from a fixed table and are then shown, hidden and retitled by the 不显示单价 option, the
 * user right and the price-level settings. Two pending price tables are held next to the products,
 * and writePending hands all three to Products::savePending together. The toolbar wires delete,
 * delete all, print, import, three exports and label printing. createModalWindow keeps one static
 * shared instance: it lends it to a new dialog on each call and returns it to the owner when that
 * dialog finishes.
 */
#include "ui/masterdata/SpForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/Rights.h"
#include "core/common/SettingsRow.h"
#include "core/io/SheetExportLayout.h"
#include "core/masterdata/ProductColumns.h"
#include "core/masterdata/ProductImport.h"
#include "core/masterdata/ProductTableModel.h"
#include "core/masterdata/Products.h"
#include "report/grid/GridPrintData.h"
#include "ui/report/Form3.h"
#include "ui/report/TmForm.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One entry of the default column order: the sp field, an optional caption, and whether the column
// starts visible.
struct GridColumn
{
    const char *field;
    const char *caption; // nullptr: the field name
    bool visible;
};

// The grid's columns in their default order; other columns of sp stay hidden at the end.
const GridColumn gridColumns[] = {
    {"选择", nullptr, false},      {"客户名称", nullptr, false}, {"商品编号", "产品编号", true},
    {"名称", "产品名称", true},    {"规格型号", nullptr, true},  {"单位", nullptr, true},
    {"进价", nullptr, true},       {"特价进价", nullptr, true},  {"售价", "售价1", true},
    {"售价2", nullptr, true},      {"售价3", nullptr, true},     {"售价4", nullptr, true},
    {"售价5", nullptr, true},      {"售价6", nullptr, true},     {"售价7", nullptr, true},
    {"售价8", nullptr, true},      {"售价9", nullptr, true},     {"售价10", nullptr, true},
    {"折扣", nullptr, true},       {"库存", nullptr, true},      {"库存下限", nullptr, true},
    {"库存上限", nullptr, true},   {"单位数量", nullptr, false}, {"含税单价", nullptr, false},
    {"拼音码", nullptr, false},    {"五笔码", nullptr, false},   {"类别2", "类别二", false},
    {"颜色", nullptr, true},       {"类别", nullptr, true},      {"产地", nullptr, true},
};

} // namespace

// The search text is emptied before the first select, so the page opens with every product listed.
SpForm::SpForm(AppContext *context, QWidget *parent)
    : ListPage(context, parent)
{
    setObjectName(QStringLiteral("SpForm"));
    setWindowTitle(QStringLiteral("产品资料"));
    m_products = new ProductTableModel(context->db(), this);
    m_products->setSearchText({});
    m_products->select();
    // Price rows of one product have no control here; they are written with the products when pending.
    m_supplierPrices = Products::pendingSupplierPrices(context->db(), this);
    // Both price tables belong to the page through this, and they are only written in
    // writePending.
    m_customerPrices = Products::pendingCustomerPrices(context->db(), this);
    // 不显示单价 and the price-level captions follow a save of the options while the page is open.
    connect(context, &AppContext::settingsChanged, this, &SpForm::applyVisibilityRules);
    // Emptied by the system initialisation: the list shows what is left.
    connect(context, &AppContext::databaseReplaced, this, [this] {
        // A database swapped underneath re-reads the list only when nothing is pending, so unsaved
        // edits are not thrown away.
        if (!m_products->isDirty())
            reload();
    });
    setUpList(m_products, QStringLiteral("spgrid"), QStringLiteral("仓库管理-产品"), QStringLiteral("sp"),
              QStringLiteral("查找产品："));
    setUpColumns();

    addBatchButtons();
    connect(addButton(QStringLiteral("sc"), QStringLiteral("删除&D")), &QPushButton::clicked, this, [this] {
        deleteCurrentRow(QStringLiteral("您是否真的要删除这笔商品记录吗?"));
    });
    // Delete all asks for confirmation and removes every product in one step, outside the batch
    // edits.
    connect(addButton(QStringLiteral("asc"), QStringLiteral("全部删除&L")), &QPushButton::clicked, this, &SpForm::deleteAll);
    QToolButton *printButton = addPrintButton(QStringLiteral("dy"));
    printButton->menu()->addAction(QStringLiteral("自定义打印"), this, &SpForm::print);
    connect(addButton(QStringLiteral("dlgys"), QStringLiteral("导入产品")), &QPushButton::clicked, this, [this] {
        logAction(QStringLiteral("导入产品"));
        // This factory reads the database from the context at import time and builds a fresh
        // ProductImport for each sheet.
        startImport(QStringLiteral("XLS (*.xls *.XLS *.xlsx *.csv)"),
                    [this](SheetTable &&table) { return std::make_unique<ProductImport>(m_context->db(), std::move(table)); },
                    ProductImport::successMessage(), ProductImport::failureMessage());
    });
    connect(addButton(QStringLiteral("ext"), QStringLiteral("导出E&xcel")), &QPushButton::clicked, this, &SpForm::exportExcel);
    connect(addButton(QStringLiteral("ext2"), QStringLiteral("导出E&xcel-2")), &QPushButton::clicked, this, &SpForm::exportExcel2);
    connect(addButton(QStringLiteral("dcwps"), QStringLiteral("导出&WPS")), &QPushButton::clicked, this, &SpForm::exportWps);
    connect(addButton(QStringLiteral("ll"), QStringLiteral("打印条码")), &QPushButton::clicked, this, &SpForm::printLabels);
    addToolbarStretch();

    // While edits are pending the search is ignored, so the filter shown can lag behind the text
    // in the box until the edits are saved or cancelled.
    connect(searchEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        // A new search drops nothing pending: it waits until the edits are saved or cancelled.
        if (m_products->isDirty())
            return;
        m_products->setSearchText(text);
        m_products->select();
    });
}

// Pending products and prices are written when the page goes away without having been closed. A
// CoreError is swallowed because it must not leave the destructor.
SpForm::~SpForm()
{
    if (!wasClosed()) {
        try {
            writePending();
        } catch (const CoreError &) {
        }
    }
}

// Every listed column gets width 80 and its default visibility, and all other fields follow
// hidden. Alignment and decimals go by field name, not caption: 售价 is captioned 售价1 but is matched
// below as 售价.
void SpForm::setUpColumns()
{
    DataGrid *grid = this->grid();
    GridLayout layout;
    for (const GridColumn &column : gridColumns) {
        const QString field = QString::fromUtf8(column.field);
        if (grid->column(field) < 0)
            continue;
        if (column.caption)
            grid->setColumnTitle(field, QString::fromUtf8(column.caption));
        layout.columns.append({field, 80, column.visible});
    }
    for (const QString &field : grid->fieldNames()) {
        if (std::none_of(layout.columns.cbegin(), layout.columns.cend(), [&](const auto &c) { return c.field == field; }))
            layout.columns.append({field, 80, false});
    }
    grid->applyColumnLayout(layout);
    // The numeric columns listed here are right-aligned.
    for (const QString &numeric : {QStringLiteral("进价"), QStringLiteral("特价进价"), QStringLiteral("售价"), QStringLiteral("折扣"),
                                  QStringLiteral("库存"), QStringLiteral("库存下限"), QStringLiteral("库存上限")})
        grid->setColumnAlignment(numeric, Qt::AlignRight | Qt::AlignVCenter);
    // The money columns listed here show two decimals.
    for (const QString &money : {QStringLiteral("进价"), QStringLiteral("特价进价"), QStringLiteral("售价"), QStringLiteral("售价2"),
                                QStringLiteral("售价3"), QStringLiteral("售价4"), QStringLiteral("售价5"), QStringLiteral("售价6"),
                                QStringLiteral("售价7"), QStringLiteral("售价8"), QStringLiteral("售价9"), QStringLiteral("售价10"),
                                QStringLiteral("含税单价")})
        grid->setColumnDecimals(money, 2);
}

// Works out whether 进价 and 特价进价 are shown, from the 不显示单价 option, the user right and the columns'
// current visibility. It then retitles and shows or hides the price levels. Example: with the
// option on and cost hidden, m_costHiddenByOption becomes true. When the option is later turned
// off, cost is passed in as visible even though the grid still hides it.
void SpForm::applyVisibilityRules()
{
    DataGrid *grid = this->grid();
    const SettingsRow settings = SettingsRow::load(m_context->db());
    const bool hidePrices = settings.flag(QStringLiteral("不显示单价"));
    ProductColumns::CostVisibility current{grid->isColumnVisible(QStringLiteral("进价")),
                                           grid->isColumnVisible(QStringLiteral("特价进价"))};
    // A cost column the option hid comes back when the option is turned off again.
    if (!hidePrices && m_costHiddenByOption)
        current.cost = true;
    const auto visibility = ProductColumns::costVisibility(hidePrices, m_context->userRight(), current);
    // The flag is true only when the option is on and cost ends up hidden, so a column the clerk
    // hid by hand is not forced back later.
    m_costHiddenByOption = hidePrices && !visibility.cost;
    grid->setColumnVisible(QStringLiteral("进价"), visibility.cost);
    grid->setColumnVisible(QStringLiteral("特价进价"), visibility.specialCost);
    for (const ProductColumns::PriceLevel &level : ProductColumns::priceLevels(m_context->db())) {
        grid->setColumnTitle(level.field, level.caption);
        grid->setColumnVisible(level.field, level.visible);
    }
}

// The saved layout is restored before the visibility rules run, so the rules win over whatever the
// layout file holds. Spontaneous show events skip all of this.
void SpForm::showEvent(QShowEvent *event)
{
    ListPage::showEvent(event);
    if (event->spontaneous())
        return;
    grid()->restoreLayout(layoutFile(), QStringLiteral("sp"));
    applyVisibilityRules();
    if (!m_products->isDirty())
        reload();
}

// Products and both price tables are written in one call, so prices are stored together with the
// products they belong to.
void SpForm::writePending()
{
    Products::savePending(m_context->db(), m_supplierPrices, m_customerPrices, m_products);
}

// Re-applies the current search text, so a reload keeps the visible filter.
void SpForm::reload()
{
    m_products->setSearchText(searchEdit()->text());
    m_products->select();
}

void SpForm::importFile(const QString &path)
{
    runImportFile(path,
                  [this](SheetTable &&table) { return std::make_unique<ProductImport>(m_context->db(), std::move(table)); },
                  ProductImport::successMessage(), ProductImport::failureMessage());
}

// After the confirmation and the log entry, a failure is reported. In either case unsaved edits
// are then dropped and the list is re-read, so the grid shows what the database now holds.
void SpForm::deleteAll()
{
    if (!MessageBoxes::question(this, QStringLiteral("您是否真的要删除全部商品记录吗?")))
        return;
    logAction(QStringLiteral("全部删除"));
    try {
        Products::deleteAll(m_context->db());
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
    m_products->revertAll();
    reload();
}

void SpForm::exportExcel()
{
    logAction(QStringLiteral("导出Excel"));
    // The plain layout without the title, with false for the format flag; the WPS export below
    // passes true to both.
    exportGrid(QStringLiteral("产品资料"), SheetExportLayout::plainList(false), false);
}

void SpForm::exportWps()
{
    logAction(QStringLiteral("导出WPS"));
    exportGrid(QStringLiteral("产品资料"), SheetExportLayout::plainList(true), true);
}

// Fills the summary texts from the settings row (对账单备注 and 开单人) and builds the summary layout from
// them. A non-negative result from exportGrid means the file was written, and only then is the
// confirmation shown.
void SpForm::exportExcel2()
{
    const SettingsRow settings = SettingsRow::load(m_context->db());
    SummaryExportTexts texts;
    texts.title = QStringLiteral("产品资料");
    texts.remark = settings.text(QStringLiteral("对账单备注"));
    texts.preparedBy = settings.text(QStringLiteral("开单人"));
    texts.signatureMiddle = QStringLiteral(" ;                             审核人:                                  ");
    SheetExportLayout layout = texts.layout(false);
    // The product grid has no footer sums, so the total line is left out.
    layout.trailingCells.removeIf([](const SheetExportLayout::TrailingCell &cell) { return cell.rowOffset == 1; });
    if (exportGrid(QStringLiteral("产品资料"), layout, false, true) >= 0)
        MessageBoxes::information(this, QStringLiteral("数据已导出！"));
}

// Reads the settings row afresh on every call, so a changed 开单人 shows up on the next print.
QString SpForm::preparedBy() const
{
    return SettingsRow::load(m_context->db()).text(QStringLiteral("开单人"));
}

// The footer is built the same way as on the party list, using the 开单人 from preparedBy.
void SpForm::print()
{
    logAction(QStringLiteral("自定义打印"));
    Form3::shared()->choose(grid());
    GridPrintData data;
    data.headerCentre = QStringLiteral("产品资料");
    data.headerRight = QStringLiteral("\r\r第&[Page]页 共&[Pages]页");
    data.textAfter = QStringLiteral("\r制表人: ") + preparedBy() + QStringLiteral("                 审核人:             ");
    printGrid(data);
}

void SpForm::printLabels()
{
    logAction(QStringLiteral("打印条码"));
    // A negative source row means no product is current, and the user is warned instead of opening
    // the label form.
    const int row = grid()->currentSourceRow();
    if (row < 0) {
        MessageBoxes::warning(this, QStringLiteral("请先选择要打印条码的产品!"));
        return;
    }
    // The row as the grid shows it, edits not yet saved included.
    const QSqlRecord record = m_products->record(row);
    // Copies every field into a map keyed by field name, the form in which TmForm receives the
    // product.
    QVariantMap product;
    for (int i = 0; i < record.count(); ++i)
        product.insert(record.fieldName(i), record.value(i));
    // The label form lives on the stack and runs modally, so it is gone once exec returns.
    TmForm labels(m_context, product, this);
    labels.exec();
}

// The static QPointer keeps the one SpForm across calls and becomes null if that form is deleted,
// in which case a new one is built. Each call creates a new dialog, moves the shared form into it
// with addWidget and returns the dialog for the caller to run and delete.
QDialog *SpForm::createModalWindow(AppContext *context, QWidget *owner)
{
    static QPointer<SpForm> shared;
    if (!shared) {
        shared = new SpForm(context, owner);
        shared->hide();
    }
    auto *window = new QDialog(owner);
    window->setObjectName(QStringLiteral("xzcpForm"));
    window->setWindowTitle(QStringLiteral("商品资料"));
    auto *box = new QVBoxLayout(window);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(shared);
    shared->show();
    window->resize(1100, 640);
    // The seventh grid column (进价 in the default order) is shown before the window opens.
    const int seventh = shared->grid()->view()->horizontalHeader()->logicalIndex(6);
    shared->grid()->setColumnVisible(shared->grid()->fieldName(seventh), true);
    QPointer<SpForm> form = shared;
    // The connection is tied to owner and guarded by a QPointer, so it does nothing if the form
    // was deleted in the meantime. Pending edits are written, the form is hidden, and it is moved
    // back to owner so that deleting the dialog does not delete the shared form.
    QObject::connect(window, &QDialog::finished, owner, [form, owner] {
        if (!form)
            return;
        form->writeOnLeaving();
        form->hide();
        form->setParent(owner); // the screen outlives its window
    });
    return window;
}
