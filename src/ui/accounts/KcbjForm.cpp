/*
 * A page that lists products whose stock is below their lower limit or above their upper limit,
 * one list at a time. Its buttons call showList, which loads the chosen statement into the model
 * and records the choice in m_list and in a hidden title label. Custom printing and exporting
 * refuse to run until a list has been chosen, then reuse that title for the print header or the
 * export.
 */
#include "ui/accounts/KcbjForm.h"

#include "core/accounts/ResultListModel.h"
#include "core/accounts/StatementTexts.h"
#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString noList = QStringLiteral("请先选择要查询的报警类别！");

} // namespace

KcbjForm::KcbjForm(AppContext *context, QWidget *parent)
    : ReportListPage(context, QStringLiteral("送货对账-库存报警查询"), QStringLiteral("kcbj"), parent)
{
    setObjectName(QStringLiteral("kcbjForm"));
    setWindowTitle(QStringLiteral("库存报警查询"));
    grid()->setObjectName(QStringLiteral("bjgrid"));
    // The label stays hidden; it only carries the current list's title for listTitle().
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("bt"));
    m_title->hide();

    connect(addButton(QStringLiteral("dx"), QStringLiteral("低于下限&D")), &QPushButton::clicked, this,
            [this] { showList(StockAlarm::List::BelowLower); });
    connect(addButton(QStringLiteral("gy"), QStringLiteral("高于上限&C")), &QPushButton::clicked, this,
            [this] { showList(StockAlarm::List::AboveUpper); });
    printMenu()->addAction(QStringLiteral("自定义打印"), this, &KcbjForm::printCustom);
    connect(addButton(QStringLiteral("dze"), QStringLiteral("导出&Excel")), &QPushButton::clicked, this, [this] { exportList(false); });
    connect(addButton(QStringLiteral("dzw"), QStringLiteral("导出&WPS")), &QPushButton::clicked, this, [this] { exportList(true); });

    m_products = new ResultListModel(context->db(), this);
    grid()->setSourceModel(m_products);
    m_products->showColumnsOf(StockAlarm::products(StockAlarm::List::BelowLower)); // closed until a list is chosen
    setDefaultColumns({
        {"商品编号"}, {"名称"},           {"规格型号"},             {"单位"},
        {"库存"},     {"库存下限"},       {"库存上限"},             {"售价", nullptr, false},
        {"进价", nullptr, false},         {"折扣", "折扣(%)", false}, {"类别"}, {"产地"},
    });
    grid()->setColumnDecimals(QStringLiteral("售价"), 2);
    grid()->setColumnDecimals(QStringLiteral("进价"), 2);
}

QString KcbjForm::listTitle() const
{
    return m_title->text();
}

void KcbjForm::showList(StockAlarm::List list)
{
    // The action is logged before loading, so a failed load is logged as well.
    logAction(list == StockAlarm::List::BelowLower ? QStringLiteral("低于下限") : QStringLiteral("高于上限"));
    try {
        m_products->setStatement(StockAlarm::products(list));
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
        return;
    }
    m_list = list;
    // The stock column and the limit that matters for this list are turned on, and the other limit
    // is turned off.
    grid()->setColumnVisible(QStringLiteral("库存"), true);
    grid()->setColumnVisible(StockAlarm::shownLimit(list), true);
    grid()->setColumnVisible(StockAlarm::hiddenLimit(list), false);
    m_title->setText(StockAlarm::title(list));
}

void KcbjForm::printCustom()
{
    // m_list tests false until showList has succeeded once.
    if (!m_list) {
        MessageBoxes::warning(this, noList);
        return;
    }
    logAction(QStringLiteral("自定义打印"));
    GridPrintData frame;
    frame.headerCentre = listTitle();
    frame.headerRight = QStringLiteral("\r第&[Page]页 共&[Pages]页");
    // The settings row is loaded from the database on each print, so a changed 开单人 appears without
    // reopening the page.
    frame.textAfter = QStringLiteral("\r制表人: ") + SettingsRow::load(m_context->db()).text(QStringLiteral("开单人"));
    printGrid(frame);
}

void KcbjForm::exportList(bool wps)
{
    if (!m_list) {
        MessageBoxes::warning(this, noList);
        return;
    }
    logAction(wps ? QStringLiteral("导出WPS") : QStringLiteral("导出Excel"));
    // The same title names the export and heads its sheet layout; wps chooses both the layout
    // variant and the target.
    exportGrid(listTitle(), SheetExportLayout::titledList(listTitle(), wps), wps);
}
