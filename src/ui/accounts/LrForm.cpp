/*
 * Profit report page: the filter widgets build a ProfitFilter, Profit::lines turns it into a bound
 * statement, and showRows loads that statement into the list model and writes the quantity and
 * profit sums into the grid footer. A date change runs the query only once both dates are set.
 * Each lookup box runs it on every change. The 全部 button runs it with an empty filter. Custom
 * print and both exports work on what the grid currently shows.
 */
#include "ui/accounts/LrForm.h"

#include "core/accounts/ResultListModel.h"
#include "core/accounts/Statement.h"
#include "core/accounts/StatementTexts.h"
#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/MoneyText.h"
#include "core/common/SettingsRow.h"
#include "core/delivery/NoteStatus.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/DateRangeBox.h"
#include "ui/widgets/LookupFilter.h"
#include "ui/widgets/MessageBoxes.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

LrForm::LrForm(AppContext *context, QWidget *parent)
    : ReportListPage(context, QStringLiteral("送货对账-利润统计"), QStringLiteral("lr"), parent)
{
    setObjectName(QStringLiteral("lrform"));
    setWindowTitle(QStringLiteral("利润统计"));
    const QSqlDatabase db = context->db();

    // This page names the date box's pickers, edits and from-label itself instead of using the
    // box's default names.
    DateRangeBox::Names names;
    names.fromPicker = QStringLiteral("sfd");
    names.fromEdit = QStringLiteral("Fqedit");
    names.toPicker = QStringLiteral("std");
    names.toEdit = QStringLiteral("TqEdit");
    names.fromLabel = QStringLiteral("日期从：");
    m_dates = new DateRangeBox(names, this);
    // Each lookup box gets its choices from a loader lambda that holds its own copy of the
    // database handle; the status box's loader needs no database.
    m_customer = new LookupFilter(QStringLiteral("skh"), QStringLiteral("khedit"), QStringLiteral("客户："),
                                  [db] { return Statement::customerNames(db); }, this);
    m_vehicle = new LookupFilter(QStringLiteral("scp"), QStringLiteral("cpedit"), QStringLiteral("车牌："),
                                 [db] { return Profit::vehicles(db); }, this);
    m_salesman = new LookupFilter(QStringLiteral("syw"), QStringLiteral("ywedit"), QStringLiteral("业务员："),
                                  [db] { return Profit::salesmen(db); }, this);
    m_product = new LookupFilter(QStringLiteral("shp"), QStringLiteral("hpedit"), QStringLiteral("产品名称："),
                                 [db] { return Statement::productNames(db); }, this);
    m_status = new LookupFilter(QStringLiteral("szt"), QStringLiteral("ztedit"), QStringLiteral("状态："),
                                [] { return NoteStatus::all(); }, this);
    m_status->hide(); // kept, as the firm may want it back, but not offered
    auto *all = new QToolButton(this);
    all->setObjectName(QStringLiteral("SpeedButton1"));
    all->setText(QStringLiteral("全部"));
    // The first row holds the dates, the customer box and 全部. The second holds the vehicle,
    // salesman and product boxes with stretch 1 each, followed by the hidden status box.
    QHBoxLayout *first = addFilterRow();
    first->addWidget(m_dates);
    first->addWidget(m_customer, 1);
    first->addWidget(all);
    QHBoxLayout *second = addFilterRow();
    for (LookupFilter *box : {m_vehicle, m_salesman, m_product})
        second->addWidget(box, 1);
    second->addWidget(m_status);

    printMenu()->addAction(QStringLiteral("自定义打印"), this, &LrForm::printCustom);
    connect(addButton(QStringLiteral("dze"), QStringLiteral("导出&Excel")), &QPushButton::clicked, this, [this] { exportList(false); });
    connect(addButton(QStringLiteral("dzw"), QStringLiteral("导出&WPS")), &QPushButton::clicked, this, [this] { exportList(true); });

    m_lines = new ResultListModel(db, this);
    grid()->setSourceModel(m_lines);
    // The list and its sums stay empty until a condition is given: only the columns are read.
    try {
        // On a CoreError the message is shown and construction goes on, so the default columns,
        // formats and connections below are still set up.
        m_lines->showColumnsOf(Profit::lines(ProfitFilter()));
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
    // Each entry names a field of the result and, where it differs, the caption to show, then the
    // flag and a width; every column here gets the true flag.
    setDefaultColumns({
        {"日期2", "日期", true, 90},   {"送货单号", nullptr, true, 90}, {"客户名称", nullptr, true, 120},
        {"送货车牌", nullptr, true, 60}, {"业务员", nullptr, true, 43}, {"状态", nullptr, true, 45},
        {"商品编号", "产品编号", true, 80}, {"名称", "产品名称", true, 80}, {"数量", nullptr, true, 70},
        {"进价", nullptr, true, 70},   {"售价", nullptr, true, 70},     {"折扣", "折扣%", true, 70},
        {"利润", nullptr, true, 70},
    });
    // Only the money columns get a fixed two decimals; quantity and discount are right-aligned
    // along with them but keep their own number format.
    for (const QString &money : {QStringLiteral("进价"), QStringLiteral("售价"), QStringLiteral("利润")})
        grid()->setColumnDecimals(money, 2);
    for (const QString &number : {QStringLiteral("数量"), QStringLiteral("进价"), QStringLiteral("售价"), QStringLiteral("折扣"),
                                  QStringLiteral("利润")})
        grid()->setColumnAlignment(number, Qt::AlignRight | Qt::AlignVCenter);
    // The footer's label sits under the product name, and showRows later writes the sums under 数量
    // and 利润.
    grid()->setFooterText(QStringLiteral("名称"), QStringLiteral("合计:"));

    // Picking the first date alone does nothing; the query runs once both ends of the range are
    // given.
    const auto onDate = [this] {
        if (m_dates->bothGiven())
            runQuery();
    };
    connect(m_dates, &DateRangeBox::fromChanged, this, onDate);
    connect(m_dates, &DateRangeBox::toChanged, this, onDate);
    // The hidden status box is connected as well, so a change to its text set by code also runs
    // the query.
    for (LookupFilter *box : {m_customer, m_vehicle, m_salesman, m_product, m_status})
        connect(box, &LookupFilter::changed, this, &LrForm::runQuery);
    connect(all, &QToolButton::clicked, this, &LrForm::showAll);
}

void LrForm::showEvent(QShowEvent *event)
{
    ReportListPage::showEvent(event);
    // A spontaneous show, such as the window being restored by the system, keeps the chosen dates;
    // only a show requested by the program resets the pickers around today.
    if (event->spontaneous())
        return;
    m_dates->resetPickers(QDate::currentDate());
}

ProfitFilter LrForm::filter() const
{
    ProfitFilter filter;
    filter.from = m_dates->from();
    filter.to = m_dates->to();
    // Box texts are taken as they stand, without trimming, unlike the customer text in the
    // statement page.
    filter.customer = m_customer->text();
    filter.product = m_product->text();
    filter.vehicle = m_vehicle->text();
    filter.status = m_status->text();
    filter.salesman = m_salesman->text();
    return filter;
}

void LrForm::showRows(const BoundSql &statement)
{
    try {
        // The model is set first and the sums come from the same statement, so the footer matches
        // the list. If either step throws, the message is shown and the footer keeps its previous
        // sums.
        m_lines->setStatement(statement);
        const Profit::Sums sums = Profit::sums(m_context->db(), statement);
        grid()->setFooterText(QStringLiteral("数量"), QString::number(sums.quantity, 'f', 2));
        grid()->setFooterText(QStringLiteral("利润"), MoneyText::twoDecimals(sums.profit));
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
}

void LrForm::runQuery()
{
    showRows(Profit::lines(filter()));
}

void LrForm::showAll()
{
    // The filter boxes keep their text; the list shows every line.
    showRows(Profit::lines(ProfitFilter()));
}

void LrForm::printCustom()
{
    logAction(QStringLiteral("自定义打印"));
    // The settings row is loaded on each print, so a changed company name or preparer appears in
    // the next print.
    const SettingsRow settings = SettingsRow::load(m_context->db());
    GridPrintData frame;
    frame.headerCentre = StatementTexts::headerCentre(settings.text(QStringLiteral("中文名称")), QStringLiteral("利润统计"));
    frame.headerLeft = StatementTexts::headerLeft(QStringLiteral("\r\r客户:"), m_customer->text());
    frame.headerRight = StatementTexts::headerRight(m_dates->from(), m_dates->to());
    frame.textAfter = QStringLiteral("\r制表人: ") + settings.text(QStringLiteral("开单人"));
    printGrid(frame);
}

void LrForm::exportList(bool wps)
{
    logAction(wps ? QStringLiteral("导出WPS") : QStringLiteral("导出Excel"));
    // The one wps flag selects both the sheet layout and the export target.
    exportGrid(QStringLiteral("利润统计"), SheetExportLayout::titledList(QStringLiteral("利润统计"), wps), wps);
}
