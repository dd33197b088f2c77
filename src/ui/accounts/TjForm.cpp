/*
 * Customer statement page: the filter widgets make a StatementFilter, Statement::lines turns it
 * into a bound statement, and showLines loads that statement into the list model and writes the
 * quantity and amount sums into the footer. Account totals are cached in m_totals. runQuery and
 * showAll clear the cache, and currentTotals refills it when asked, so the totals label, custom
 * print and exports read the same figures until the next query. Exports of the statement need a
 * condition first. The two printed formats go to the preview, or to a hook set by tests.
 */
#include "ui/accounts/TjForm.h"

#include "core/accounts/ResultListModel.h"
#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/MoneyText.h"
#include "core/common/SettingsRow.h"
#include "report/StatementReport.h"
#include "ui/report/ReportPreview.h"
#include "ui/widgets/CaptionApplier.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/DateRangeBox.h"
#include "ui/widgets/GridOutput.h"
#include "ui/widgets/LookupFilter.h"
#include "ui/widgets/MessageBoxes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shown when a statement export is asked for while hasCondition finds neither both dates nor any
// customer text.
const QString warnNoCondition = QStringLiteral("请先选择条件查询。");

} // namespace

TjForm::TjForm(AppContext *context, QWidget *parent)
    : ReportListPage(context, QStringLiteral("送货对账-对账单(客户)"), QStringLiteral("tj"), parent)
{
    setObjectName(QStringLiteral("tj_Form"));
    setWindowTitle(QStringLiteral("客户对账单"));
    const QSqlDatabase db = context->db();

    m_dates = new DateRangeBox(this);
    m_customer = new LookupFilter(QStringLiteral("skh"), QStringLiteral("khedit"), QStringLiteral("客户名称："),
                                  [db] { return Statement::customerNames(db); }, this);
    m_product = new LookupFilter(QStringLiteral("shp"), QStringLiteral("hpedit"), QStringLiteral("品名："),
                                 [db] { return Statement::productNames(db); }, this);
    m_specification = new LookupFilter(QStringLiteral("sgg"), QStringLiteral("ggedit"), QStringLiteral("规格\n型号："),
                                       [db] { return Statement::specifications(db); }, this);
    auto *all = new QToolButton(this);
    all->setObjectName(QStringLiteral("SpeedButton1"));
    all->setText(QStringLiteral("全部"));
    QHBoxLayout *first = addFilterRow();
    first->addWidget(m_dates);
    first->addWidget(m_customer, 1);
    first->addWidget(all);
    QHBoxLayout *second = addFilterRow();
    second->addWidget(m_product, 1);
    second->addWidget(m_specification, 1);
    second->addStretch();

    // Both print actions call printStatement; the flag chooses the second template.
    printMenu()->addAction(QStringLiteral("打印对账单1"), this, [this] { printStatement(false); });
    printMenu()->addAction(QStringLiteral("打印对账单2"), this, [this] { printStatement(true); });
    printMenu()->addAction(QStringLiteral("自定义打印"), this, &TjForm::printCustom);
    connect(addButton(QStringLiteral("dze"), QStringLiteral("导出&Excel")), &QPushButton::clicked, this, [this] { exportStatement(false); });
    // Excel-2 exports every field of the result rather than the grid's columns.
    connect(addButton(QStringLiteral("dze2"), QStringLiteral("导出&Excel-2")), &QPushButton::clicked, this, &TjForm::exportAllFields);
    connect(addButton(QStringLiteral("dzw"), QStringLiteral("导出&WPS")), &QPushButton::clicked, this, [this] { exportStatement(true); });
    // Landscape is preselected for this page's wide list.
    landscapeBox()->setChecked(true);

    m_totalsLabel = new QLabel(this);
    m_totalsLabel->setObjectName(QStringLiteral("sktotals"));
    // The cast requires the page's layout to be a QVBoxLayout; the totals label goes at the end of
    // it.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_totalsLabel);

    m_lines = new ResultListModel(db, this);
    grid()->setSourceModel(m_lines);
    // The list and its sums stay empty until a condition is given: only the columns are read.
    try {
        // On a CoreError the message is shown and construction goes on, so setUpColumns and the
        // connections below still run.
        m_lines->showColumnsOf(Statement::allLines());
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
    setUpColumns();

    const auto onDate = [this] {
        if (m_dates->bothGiven())
            runQuery();
    };
    connect(m_dates, &DateRangeBox::fromChanged, this, onDate);
    connect(m_dates, &DateRangeBox::toChanged, this, onDate);
    for (LookupFilter *box : {m_customer, m_product, m_specification})
        connect(box, &LookupFilter::changed, this, &TjForm::runQuery);
    connect(all, &QToolButton::clicked, this, &TjForm::showAll);
}

void TjForm::setUpColumns()
{
    // Shorter entries leave the caption, flag and width at their defaults; an entry with nullptr
    // keeps no caption of its own.
    setDefaultColumns({
        {"日期2", "日期"},          {"送货单号", nullptr, true, 100}, {"客户名称", nullptr, true, 140},
        {"业务员"},                 {"商品编号", "产品编号/条码"},    {"名称", "产品名称"},
        {"规格型号"},               {"颜色"},                         {"类别"},
        {"单位"},                   {"数量"},                         {"售价", "单价"},
        {"金额"},                   {"备注"},                         {"产地"},
        {"折扣", "折扣(%)"},        {"条码", nullptr, false},         {"散数"},
        {"散数单价"},               {"其它1"},                        {"其它2"},
        {"其它3", nullptr, false},  {"税率", "税率(%)"},              {"含税单价"},
        {"税额"},                   {"单位数量", nullptr, false},     {"散数单位", nullptr, false},
        {"采购单号"},               {"长"},                           {"宽"},
        {"高"},                     {"参数1"},                        {"参数2"},
        {"平方价"},                 {"面积"},                         {"送货车牌", nullptr, false},
        {"订单号"},
    });
    DataGrid *grid = this->grid();
    for (const QString &number : {QStringLiteral("数量"), QStringLiteral("售价"), QStringLiteral("金额"), QStringLiteral("折扣"),
                                  QStringLiteral("散数"), QStringLiteral("散数单价"), QStringLiteral("含税单价"), QStringLiteral("税额")})
        grid->setColumnAlignment(number, Qt::AlignRight | Qt::AlignVCenter);
    // Prices, amounts and tax show two decimals; the other numeric columns are only right-aligned.
    for (const QString &money : {QStringLiteral("售价"), QStringLiteral("金额"), QStringLiteral("含税单价"), QStringLiteral("税额")})
        grid->setColumnDecimals(money, 2);
    // 合计 labels the footer under the customer name; showLines writes the sums under 数量 and 金额.
    grid->setFooterText(QStringLiteral("客户名称"), QStringLiteral("合计"));
    // The captions held by the context are applied last, after the default columns have been set.
    CaptionApplier::applyLineColumns(grid, m_context->captions());
}

void TjForm::showEvent(QShowEvent *event)
{
    ReportListPage::showEvent(event);
    if (event->spontaneous())
        return;
    m_dates->resetPickers(QDate::currentDate());
}

StatementFilter TjForm::filter() const
{
    StatementFilter filter;
    filter.from = m_dates->from();
    filter.to = m_dates->to();
    // Only the customer text is trimmed. isPicked records whether the name was chosen rather than
    // typed, and runQuery uses it to decide whether totals are shown at once.
    filter.customer = m_customer->text().trimmed();
    filter.customerPicked = m_customer->isPicked();
    filter.product = m_product->text();
    filter.specification = m_specification->text();
    return filter;
}

void TjForm::showLines(const BoundSql &statement)
{
    try {
        m_lines->setStatement(statement);
        const Statement::LineSums sums = Statement::lineSums(m_context->db(), statement);
        grid()->setFooterText(QStringLiteral("数量"), QString::number(sums.quantity, 'f', 2));
        grid()->setFooterText(QStringLiteral("金额"), MoneyText::twoDecimals(sums.amount));
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
}

void TjForm::runQuery()
{
    const StatementFilter current = filter();
    // Unlike the profit query, building the statement's query needs the database as well as the
    // filter.
    showLines(Statement::lines(current, m_context->db()));
    // One picked customer's totals are at hand; those of many customers (a typed part of a name, or
    // none) read many notes, so they are summed when a print or export needs them.
    m_totals.reset();
    m_totalsLabel->clear();
    // Only a picked, non-empty customer fills the label here. Because this goes through
    // currentTotals, the figures stay cached for a later print or export.
    if (current.customerPicked && !current.customer.isEmpty())
        m_totalsLabel->setText(StatementTexts::totalsLine(currentTotals()));
}

void TjForm::showAll()
{
    {
        // The blockers stop each clear from emitting fromChanged, toChanged or changed and so
        // calling runQuery once per box. They end with this block, before the full list is loaded.
        const QSignalBlocker dates(m_dates);
        const QSignalBlocker customer(m_customer);
        const QSignalBlocker product(m_product);
        const QSignalBlocker specification(m_specification);
        m_dates->clear();
        for (LookupFilter *box : {m_customer, m_product, m_specification})
            box->clear();
    }
    // Every line is shown. With the totals cleared, the next currentTotals call computes them for
    // the now empty filter.
    showLines(Statement::allLines());
    m_totals.reset();
    m_totalsLabel->clear();
}

StatementTexts::AccountTotals TjForm::currentTotals()
{
    // The totals are computed only when the cache is empty. On a CoreError the message is shown
    // and empty totals are returned without caching them, so the next call tries again.
    if (!m_totals) {
        try {
            m_totals = Statement::combined(Statement::totals(m_context->db(), filter()));
        } catch (const CoreError &e) {
            MessageBoxes::critical(this, e.userMessage());
            return {};
        }
    }
    return *m_totals;
}

bool TjForm::hasCondition() const
{
    // A product or specification alone, or only one date, is not a condition.
    return m_dates->bothGiven() || !m_customer->text().trimmed().isEmpty();
}

void TjForm::printStatement(bool second)
{
    saveLayout();
    // The first format logs as 打印对账单 without a number.
    logAction(second ? QStringLiteral("打印对账单2") : QStringLiteral("打印对账单"));
    try {
        // The report is built from the filter boxes as they are now, not from the grid's rows.
        std::optional<ReportDocument> document = StatementReport::build(m_context->db(), second, filter());
        if (!document)
            return; // a format without a template prints nothing
        // A set hook receives the document instead of the preview window.
        if (m_reportOutput)
            m_reportOutput(*document);
        else
            ReportPreview::showReport(*document, windowTitle(), this);
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
}

void TjForm::printCustom()
{
    logAction(QStringLiteral("自定义打印"));
    const SettingsRow settings = SettingsRow::load(m_context->db());
    GridPrintData frame;
    // Unlike the profit print, the centre header is given only the company name.
    frame.headerCentre = StatementTexts::headerCentre(settings.text(QStringLiteral("中文名称")));
    frame.headerLeft = StatementTexts::headerLeft(QStringLiteral("\r\r客户名称:"), m_customer->text());
    frame.headerRight = StatementTexts::headerRight(m_dates->from(), m_dates->to());
    // currentTotals may run the totals query here if nothing is cached.
    frame.textAfter = StatementTexts::statementTextAfter(currentTotals(), settings.text(QStringLiteral("对账单备注")),
                                                         settings.text(QStringLiteral("开单人")));
    printGrid(frame);
}

void TjForm::exportStatement(bool wps)
{
    // Without a condition the export stops with a warning, before anything is logged.
    if (!hasCondition()) {
        MessageBoxes::warning(this, warnNoCondition);
        return;
    }
    logAction(wps ? QStringLiteral("导出WPS") : QStringLiteral("导出Excel"));
    // The query is run again, so the grid, the footer and the emptied totals cache all match the
    // current boxes before the export reads them.
    runQuery();
    const SettingsRow settings = SettingsRow::load(m_context->db());
    StatementTexts::StatementExport texts;
    // With any customer text, the name written is the first line's 客户名称, so a typed part of a name
    // appears as the full name of the first customer listed.
    if (!m_customer->text().trimmed().isEmpty())
        texts.customer = m_lines->value(0, QStringLiteral("客户名称")).toString();
    texts.fromDate = m_dates->from();
    texts.toDate = m_dates->to();
    // The sums for the sheet come from a fresh statement for the same filter, not from the footer
    // text.
    const Statement::LineSums sums = Statement::lineSums(m_context->db(), Statement::lines(filter(), m_context->db()));
    texts.quantitySum = sums.quantity;
    texts.amountSum = sums.amount;
    // runQuery has just cleared the cache, so these totals are either freshly computed here or the
    // ones runQuery filled for a picked customer.
    texts.totals = currentTotals();
    texts.remark = settings.text(QStringLiteral("对账单备注"));
    texts.preparedBy = settings.text(QStringLiteral("开单人"));
    exportGrid(QStringLiteral("客户对账单"), texts.layout(wps), wps);
}

void TjForm::exportAllFields()
{
    logAction(QStringLiteral("导出Excel-2"));
    QList<SheetExport::Column> columns;
    // Columns are taken from every field of the model's record, by index and headed by the field
    // name, including fields the grid hides.
    const QSqlRecord fields = m_lines->record();
    for (int i = 0; i < fields.count(); ++i)
        columns.append({i, fields.fieldName(i)});
    saveLayout();
    // The success message appears only when the export returns zero or more.
    if (output()->exportColumns(QStringLiteral("客户对账单"), SheetExportLayout::plainList(false), columns, false, true) >= 0)
        MessageBoxes::information(this, QStringLiteral("数据已导出！"));
}
