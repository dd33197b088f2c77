/*
 * Builds and drives one summary screen. The constructor lays out the filter row the member asks
 * for: the group look-up, a product look-up for product members, and a date range for month
 * members. Each filter change calls refresh, which hands a new SummaryQuery::Reader to the
 * SummaryGridModel; showResult then sets the column widths and the footer from the model's fields
 * and sums. m_clearing silences the filters' change signals while showAll empties them, so that
 * "全部" runs one query and not one per box. Print and export read the same widgets and the model's
 * sums, so they describe what the grid shows, and an export reruns the query first.
 */
#include "ui/report/SummaryPage.h"

#include "core/accounts/StatementTexts.h"
#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "core/io/SheetCell.h"
#include "ui/report/SummaryGridModel.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/DateRangeBox.h"
#include "ui/widgets/GridOutput.h"
#include "ui/widgets/LookupFilter.h"
#include "ui/widgets/MessageBoxes.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace {

// Tries each format in turn on the trimmed text and returns the first valid date. A
// slash-separated date with one-digit month and day fails the first two formats and is read by
// "yyyy/M/d". Text that matches no format gives an invalid QDate, which filter() turns into an
// empty range.
QDate readDate(const QString &text)
{
    for (const QString &format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d"),
                                  QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy.M.d"), QStringLiteral("yyyyMMdd")}) {
        const QDate date = QDate::fromString(text.trimmed(), format);
        if (date.isValid())
            return date;
    }
    return {};
}

} // namespace

SummaryPage::SummaryPage(AppContext *context, const SummaryMember &member, QWidget *parent)
    : ReportListPage(context, member.logPath, member.formName, parent), m_member(member)
{
    setObjectName(member.formName);
    setWindowTitle(member.caption);
    m_model = new SummaryGridModel(this);
    grid()->setSourceModel(m_model);
    // Rows past the first screenful are read by the model while the grid scrolls, outside
    // refresh's try block, so their failures arrive through this signal.
    connect(m_model, &SummaryGridModel::readFailed, this, [this](const QString &message) { MessageBoxes::critical(this, message); });

    QHBoxLayout *row = addFilterRow();
    const SummaryQuery::Group group = member.group;
    // The choices are passed as a function, so SummaryQuery::choices reads the database each time
    // LookupFilter calls it, not once here. The group is captured by value because member is only
    // a reference parameter of the constructor.
    m_filter = new LookupFilter(QStringLiteral("skh"), QStringLiteral("khedit"), member.filterLabel,
                                [this, group] { return SummaryQuery::choices(m_context->db(), group); }, this);
    row->addWidget(m_filter);
    connect(m_filter, &LookupFilter::changed, this, [this] {
        // showAll sets m_clearing while it empties the boxes, so clearing them starts no query of
        // its own.
        if (!m_clearing)
            refresh();
    });
    if (member.isProduct()) {
        m_product = new LookupFilter(QStringLiteral("shp"), QStringLiteral("hpedit"), QStringLiteral("产品名称："),
                                     [this] { return SummaryQuery::choices(m_context->db(), SummaryQuery::Group::Product, true); },
                                     this);
        row->addWidget(m_product);
        connect(m_product, &LookupFilter::changed, this, [this] {
            if (!m_clearing)
                refresh();
        });
    }
    if (member.byMonth) {
        m_dates = new DateRangeBox(this);
        row->addWidget(m_dates);
        // A month query runs only once both ends of the range are filled, so entering the first
        // date alone does not rebuild the crosstab.
        const auto onDate = [this] {
            if (!m_clearing && m_dates->bothGiven())
                refresh();
        };
        connect(m_dates, &DateRangeBox::fromChanged, this, onDate);
        connect(m_dates, &DateRangeBox::toChanged, this, onDate);
    }
    auto *all = new QPushButton(QStringLiteral("全部"), this);
    all->setObjectName(QStringLiteral("SpeedButton1"));
    all->setAutoDefault(false);
    connect(all, &QPushButton::clicked, this, &SummaryPage::showAll);
    row->addWidget(all);
    // Shows how far a large month table has been built.
    m_building = new QProgressBar(this);
    m_building->setObjectName(QStringLiteral("ProgressBar1"));
    m_building->hide();
    // The bar takes stretch 1 next to the stretch of 1 after it, so while shown it gets half of
    // the row's spare width.
    row->addWidget(m_building, 1);
    row->addStretch(1);

    if (member.printsAtOnce) {
        // Printed straight from the button, without a work-log line.
        printButton()->setMenu(nullptr);
        // With the menu removed, a plain click emits clicked, which runs print directly.
        printButton()->setPopupMode(QToolButton::DelayedPopup);
        connect(printButton(), &QToolButton::clicked, this, &SummaryPage::print);
    } else {
        // Other members reach print only through this entry, which writes the work-log line first.
        printMenu()->addAction(QStringLiteral("自定义打印"), this, [this] {
            logAction(QStringLiteral("自定义打印"));
            print();
        });
    }
    connect(addButton(QStringLiteral("dcexcel"), QStringLiteral("导出&Excel")), &QPushButton::clicked, this,
            &SummaryPage::exportExcel);
    connect(addButton(QStringLiteral("dcwps"), QStringLiteral("导出&WPS")), &QPushButton::clicked, this, &SummaryPage::exportWps);
}

void SummaryPage::showEvent(QShowEvent *event)
{
    ReportListPage::showEvent(event);
    // Only the first show that the program itself causes goes on. Spontaneous shows, such as the
    // window system restoring the window, and every later show return here, so the pickers are
    // reset to today's date only once per page.
    if (m_activated || event->spontaneous())
        return;
    m_activated = true;
    if (m_dates)
        m_dates->resetPickers(QDate::currentDate());
}

bool SummaryPage::datesGiven() const
{
    // False for members without a date box, so callers need not test m_dates themselves.
    return m_dates && m_dates->bothGiven();
}

SummaryQuery::Filter SummaryPage::filter() const
{
    SummaryQuery::Filter f;
    f.text = m_filter->text();
    if (m_product)
        f.product = m_product->text();
    if (datesGiven()) {
        f.from = readDate(m_dates->from());
        f.to = readDate(m_dates->to());
        // A date that cannot be read gives no rows rather than every row.
        if (!f.from.isValid() || !f.to.isValid()) {
            // From lies in year 2 and to in year 1, so from comes after to and no record can fall
            // between them.
            f.from = QDate(2, 1, 1);
            f.to = QDate(1, 1, 1);
        }
    }
    return f;
}

void SummaryPage::showAll()
{
    // While the flag is up, each box's changed signal is ignored. Exactly one refresh then runs
    // with every filter empty.
    m_clearing = true;
    m_filter->clear();
    if (m_product)
        m_product->clear();
    if (m_dates)
        m_dates->clear();
    m_clearing = false;
    refresh();
}

void SummaryPage::refresh()
{
    // For month members the bar first shows as busy (range 0 to 0), and processEvents paints it
    // before the reader starts building the crosstab. The reader's callback then sets a real range
    // and value. User input is excluded while events are processed, so no click can start a second
    // refresh or change a filter during the build. On a CoreError the message is shown and
    // showResult is skipped.
    try {
        if (m_member.byMonth) {
            m_building->setRange(0, 0);
            m_building->show();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        auto reader = std::make_unique<SummaryQuery::Reader>(m_context->db(), m_member.group, filter(), m_member.byMonth, 0,
                                                             [this](qint64 done, qint64 total) {
                                                                 m_building->setRange(0, int(total));
                                                                 m_building->setValue(int(done));
                                                                 QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                                             });
        // The model takes the reader over and keeps reading from it as more rows are needed.
        m_model->show(std::move(reader), m_member.groupTitle, m_member.byMonth, m_member.isProduct());
        m_building->hide();
    } catch (const CoreError &e) {
        m_building->hide();
        MessageBoxes::critical(this, e.userMessage());
        return;
    }
    showResult();
}

void SummaryPage::showResult()
{
    // The first field is always the group column. A month summary puts its sums under the
    // crosstab's two total columns, a plain summary under 数量 and 金额. With no fields the footer
    // stays cleared.
    const QStringList &fields = m_model->fields();
    DataGrid *grid = this->grid();
    grid->clearFooter();
    if (fields.isEmpty())
        return;
    const QString groupField = fields.first();
    QString quantityField = QStringLiteral("数量");
    QString amountField = QStringLiteral("金额");
    if (m_member.byMonth) {
        quantityField = MonthCrosstab::quantityTotalTitle();
        amountField = MonthCrosstab::amountTotalTitle();
        // Quantities in 60, amounts wide enough for a month's money to show whole.
        for (const QString &field : fields)
            grid->setColumnWidth(field, field.endsWith(QStringLiteral("|金额")) ? 84 : 60);
        // Set after the loop, so the group column ends at 120 even though the loop first gave it
        // 60.
        grid->setColumnWidth(groupField, 120);
        grid->setFooterText(groupField, QStringLiteral("总计"));
    } else {
        // Customer summaries get a wider group column (208) than every other plain group (150);
        // the remaining columns get 100 each.
        grid->setColumnWidth(groupField, m_member.group == SummaryQuery::Group::Customer ? 208 : 150);
        for (const QString &field : fields.mid(1))
            grid->setColumnWidth(field, 100);
        grid->setFooterText(groupField, QStringLiteral("合计"));
    }
    // The sums of every row, made while the table was built, not by walking the grid.
    grid->setFooterText(quantityField, SheetCell::formatSum(m_model->quantitySum()));
    // Two decimals always, so an amount of 1234.5 shows as 1234.50.
    grid->setFooterText(amountField, QString::number(m_model->amountSum(), 'f', 2));
}

GridPrintData SummaryPage::printFrame() const
{
    // Settings are loaded afresh on each call, so a changed company name, remark or maker shows in
    // the next print.
    const SettingsRow settings = SettingsRow::load(m_context->db());
    GridPrintData frame;
    frame.headerCentre = StatementTexts::headerCentre(settings.text(QStringLiteral("中文名称")));
    frame.headerLeft = StatementTexts::headerLeft(m_member.printLabel, m_filter->text());
    // The plain product summary blanks the left text without a filter and prints only the pages.
    if (isPlainProduct() && m_filter->text().isEmpty())
        frame.headerLeft = QStringLiteral("\r\r");
    // Only month members can have both dates. A plain product summary, and any member without both
    // dates, prints only the page text on the right.
    frame.headerRight = datesGiven() && !isPlainProduct() ? StatementTexts::headerRight(m_dates->from(), m_dates->to())
                                                          : StatementTexts::pagesOnly();
    const QString remark = settings.text(QStringLiteral("对账单备注"));
    const QString maker = settings.text(QStringLiteral("开单人"));
    // formB picks which of the two sign-off blocks follows the grid; both carry the same remark
    // and maker.
    frame.textAfter = m_member.formB ? StatementTexts::signOffB(remark, maker) : StatementTexts::signOffA(remark, maker);
    return frame;
}

void SummaryPage::print()
{
    printGrid(printFrame());
}

SummaryExportTexts SummaryPage::exportTexts(bool wps) const
{
    const SettingsRow settings = SettingsRow::load(m_context->db());
    SummaryExportTexts texts;
    // Title, label and signature middle each come from the member's WPS or Excel variant, so one
    // member writes different texts to the two formats.
    texts.title = wps ? m_member.wpsTitle : m_member.excelTitle;
    // The layout adds the WPS blank itself.
    texts.filterLabel = wps ? m_member.wpsExportLabel.trimmed() : m_member.exportLabel;
    if (!m_filter->text().isEmpty()) {
        // The plain product summary writes what was typed; the others the first row's group value.
        texts.filterValue = isPlainProduct() ? m_filter->text() : m_model->firstGroupValue().toString();
    }
    // The range is written only when both dates are given, which only month members allow.
    if (datesGiven() && !isPlainProduct()) {
        texts.fromDate = m_dates->from();
        texts.toDate = m_dates->to();
    }
    texts.quantitySum = m_model->quantitySum();
    texts.amountSum = m_model->amountSum();
    texts.remark = settings.text(QStringLiteral("对账单备注"));
    texts.preparedBy = settings.text(QStringLiteral("开单人"));
    texts.signatureMiddle = wps ? m_member.wpsMiddle : m_member.excelMiddle;
    return texts;
}

void SummaryPage::exportTo(bool wps)
{
    // Refused without a condition before anything is written, the work log included.
    if (m_member.byMonth && !datesGiven() && m_filter->text().isEmpty()) {
        MessageBoxes::warning(this, QStringLiteral("请先选择条件查询。"));
        return;
    }
    logAction(wps ? QStringLiteral("导出WPS") : QStringLiteral("导出Excel"));
    // The export writes the query as it is now.
    refresh();
    // Built after refresh, so firstGroupValue and the sums belong to the rows just read.
    const SummaryExportTexts texts = exportTexts(wps);
    exportGrid(texts.title, texts.layout(wps), wps);
}
