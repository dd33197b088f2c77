#include "ui/report/SummaryPage.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "core/io/SheetCell.h"
#include "core/io/SheetExport.h"
#include "ui/common/SpreadsheetLauncher.h"
#include "ui/report/GridPrint.h"
#include "ui/report/SummaryGridModel.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// A filter box whose list is read afresh each time it is opened.
class RefilledComboBox : public QComboBox
{
public:
    RefilledComboBox(std::function<QStringList()> items, QWidget *parent)
        : QComboBox(parent), m_items(std::move(items))
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }

    void showPopup() override
    {
        const QString typed = currentText();
        const QSignalBlocker quiet(this);
        clear();
        try {
            addItems(m_items());
        } catch (const CoreError &) {
            // The list stays empty; the box still filters by what is typed.
        }
        setEditText(typed);
        QComboBox::showPopup();
    }

private:
    std::function<QStringList()> m_items;
};

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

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

const QString pageNumbers = QStringLiteral("第&[Page]页 共&[Pages]页");

} // namespace

SummaryPage::SummaryPage(AppContext *context, const SummaryMember &member, QWidget *parent)
    : QWidget(parent), m_context(context), m_member(member)
{
    setObjectName(member.formName);
    setWindowTitle(member.caption);
    m_model = new SummaryGridModel(this);

    auto *toolbar = new QHBoxLayout;
    auto *printButton = new QToolButton(this);
    printButton->setObjectName(QStringLiteral("dy"));
    printButton->setText(QStringLiteral("打印&P"));
    printButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (member.printsAtOnce) {
        connect(printButton, &QToolButton::clicked, this, &SummaryPage::print);
    } else {
        auto *menu = new QMenu(printButton);
        menu->addAction(QStringLiteral("自定义打印"), this, [this] {
            m_context->log(m_member.logPath + QStringLiteral("-自定义打印"));
            print();
        });
        printButton->setMenu(menu);
        printButton->setPopupMode(QToolButton::InstantPopup);
    }
    toolbar->addWidget(printButton);
    auto *excel = new QPushButton(QStringLiteral("导出&Excel"), this);
    excel->setObjectName(QStringLiteral("dcexcel"));
    connect(excel, &QPushButton::clicked, this, &SummaryPage::exportExcel);
    toolbar->addWidget(excel);
    auto *wps = new QPushButton(QStringLiteral("导出&WPS"), this);
    wps->setObjectName(QStringLiteral("dcwps"));
    connect(wps, &QPushButton::clicked, this, &SummaryPage::exportWps);
    toolbar->addWidget(wps);
    toolbar->addStretch(1);

    auto *filters = new QHBoxLayout;
    const auto addLabel = [this, filters](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, this);
        label->setBuddy(buddy);
        filters->addWidget(label);
    };
    const SummaryQuery::Group group = member.group;
    m_filterBox = new RefilledComboBox([this, group] { return SummaryQuery::choices(m_context->db(), group); }, this);
    m_filterBox->setObjectName(QStringLiteral("skh"));
    m_filterBox->setMinimumWidth(200);
    m_filter = m_filterBox->lineEdit();
    m_filter->setObjectName(QStringLiteral("khedit"));
    addLabel(member.filterLabel, m_filterBox);
    filters->addWidget(m_filterBox);
    if (member.isProduct()) {
        m_productBox = new RefilledComboBox([this] { return SummaryQuery::choices(m_context->db(), SummaryQuery::Group::Product, true); },
                                            this);
        m_productBox->setObjectName(QStringLiteral("shp"));
        m_productBox->setMinimumWidth(160);
        m_product = m_productBox->lineEdit();
        m_product->setObjectName(QStringLiteral("hpedit"));
        addLabel(QStringLiteral("产品名称："), m_productBox);
        filters->addWidget(m_productBox);
    }
    if (member.byMonth) {
        const auto datePicker = [this](const QString &name) {
            auto *picker = new QDateEdit(this);
            picker->setObjectName(name);
            picker->setCalendarPopup(true);
            picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            return picker;
        };
        const auto dateBox = [this](const QString &name) {
            auto *box = new QLineEdit(this);
            box->setObjectName(name);
            box->setMaximumWidth(100);
            return box;
        };
        m_from = datePicker(QStringLiteral("fd"));
        m_to = datePicker(QStringLiteral("td"));
        m_fromText = dateBox(QStringLiteral("fedit"));
        m_toText = dateBox(QStringLiteral("tedit"));
        addLabel(QStringLiteral("日期 从："), m_fromText);
        filters->addWidget(m_fromText);
        filters->addWidget(m_from);
        addLabel(QStringLiteral("到："), m_toText);
        filters->addWidget(m_toText);
        filters->addWidget(m_to);
        // A picked date goes into its box as text; the boxes drive the query.
        connect(m_from, &QDateEdit::dateChanged, this, [this](const QDate &date) { m_fromText->setText(dateText(date)); });
        connect(m_to, &QDateEdit::dateChanged, this, [this](const QDate &date) { m_toText->setText(dateText(date)); });
        // A date confirmed in its picker counts too, also when it is the one already shown.
        connect(m_from, &QDateEdit::editingFinished, this, [this] { m_fromText->setText(dateText(m_from->date())); });
        connect(m_to, &QDateEdit::editingFinished, this, [this] { m_toText->setText(dateText(m_to->date())); });
        connect(m_fromText, &QLineEdit::textChanged, this, &SummaryPage::dateTextChanged);
        connect(m_toText, &QLineEdit::textChanged, this, &SummaryPage::dateTextChanged);
    }
    auto *all = new QPushButton(QStringLiteral("全部"), this);
    all->setObjectName(QStringLiteral("SpeedButton1"));
    connect(all, &QPushButton::clicked, this, &SummaryPage::showAll);
    filters->addWidget(all);
    m_landscape = new QCheckBox(QStringLiteral("横向打印"), this);
    m_landscape->setObjectName(QStringLiteral("ck"));
    filters->addWidget(m_landscape);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->hide();
    filters->addWidget(m_progress, 1);
    filters->addStretch(1);

    connect(m_filter, &QLineEdit::textChanged, this, [this] {
        if (!m_clearing)
            refresh();
    });
    if (m_product) {
        connect(m_product, &QLineEdit::textChanged, this, [this] {
            if (!m_clearing)
                refresh();
        });
    }

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("tjgrid"));
    m_grid->setSourceModel(m_model);
    m_grid->setReadOnly(true);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->addLayout(toolbar);
    box->addLayout(filters);
    box->addWidget(m_grid, 1);
}

void SummaryPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_activated || event->spontaneous())
        return;
    m_activated = true;
    if (m_from) {
        // The pickers start at the last thirty days; the boxes stay empty until a date is chosen.
        const QSignalBlocker fromQuiet(m_from);
        const QSignalBlocker toQuiet(m_to);
        m_from->setDate(QDate::currentDate().addDays(-30));
        m_to->setDate(QDate::currentDate());
    }
}

bool SummaryPage::datesGiven() const
{
    return m_fromText && !m_fromText->text().trimmed().isEmpty() && !m_toText->text().trimmed().isEmpty();
}

void SummaryPage::dateTextChanged()
{
    if (!m_clearing && datesGiven())
        refresh();
}

SummaryQuery::Filter SummaryPage::filter() const
{
    SummaryQuery::Filter f;
    f.text = m_filter->text();
    if (m_product)
        f.product = m_product->text();
    if (datesGiven()) {
        f.from = readDate(m_fromText->text());
        f.to = readDate(m_toText->text());
        // A date that cannot be read gives no rows rather than every row.
        if (!f.from.isValid() || !f.to.isValid()) {
            f.from = QDate(2, 1, 1);
            f.to = QDate(1, 1, 1);
        }
    }
    return f;
}

void SummaryPage::showAll()
{
    m_clearing = true;
    m_filter->clear();
    if (m_product)
        m_product->clear();
    if (m_fromText) {
        m_fromText->clear();
        m_toText->clear();
    }
    m_clearing = false;
    refresh();
}

void SummaryPage::refresh()
{
    try {
        if (m_member.byMonth) {
            m_progress->setRange(0, 0);
            m_progress->show();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const MonthCrosstab table = SummaryQuery::byMonth(m_context->db(), m_member.group, filter(), [this](qint64 done, qint64 total) {
                m_progress->setRange(0, int(total));
                m_progress->setValue(int(done));
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
            m_model->showMonths(table, m_member.groupTitle);
            m_progress->hide();
        } else {
            m_model->showPlain(SummaryQuery::plain(m_context->db(), m_member.group, filter()), m_member.groupTitle,
                               m_member.isProduct());
        }
    } catch (const CoreError &e) {
        m_progress->hide();
        MessageBoxes::critical(this, e.userMessage());
        return;
    }
    showResult();
}

void SummaryPage::showResult()
{
    const QStringList &fields = m_model->fields();
    m_grid->clearFooter();
    if (fields.isEmpty())
        return;
    const QString groupField = fields.first();
    QString quantityField = QStringLiteral("数量");
    QString amountField = QStringLiteral("金额");
    if (m_member.byMonth) {
        quantityField = MonthCrosstab::quantityTotalTitle();
        amountField = MonthCrosstab::amountTotalTitle();
        for (const QString &field : fields)
            m_grid->setColumnWidth(field, 60);
        m_grid->setColumnWidth(groupField, 120);
        m_grid->setFooterText(groupField, QStringLiteral("总计"));
    } else {
        m_grid->setColumnWidth(groupField, m_member.group == SummaryQuery::Group::Customer ? 208 : 150);
        for (const QString &field : fields.mid(1))
            m_grid->setColumnWidth(field, 100);
        m_grid->setFooterText(groupField, QStringLiteral("合计"));
    }
    // The sums of every row, made while the table was built, not by walking the grid.
    m_grid->setFooterText(quantityField, SheetCell::formatNumber(m_model->quantitySum()));
    m_grid->setFooterText(amountField, QString::number(m_model->amountSum(), 'f', 2));
}

// ---- Output. The statement-style print header, sign-off and export flow are shared with the customer
// statement; until its parts are merged these are the one place to swap for them.

GridPrintData SummaryPage::printData() const
{
    const SettingsRow settings = SettingsRow::load(m_context->db());
    GridPrintData data = GridPrint::fromGrid(m_grid);
    data.landscape = m_landscape->isChecked();
    data.headerCentre = settings.text(QStringLiteral("中文名称")) + QStringLiteral("\r对 账 单");
    const QString text = m_filter->text();
    if (!text.isEmpty())
        data.headerLeft = m_member.printLabel + text;
    else if (m_member.isProduct() && !m_member.byMonth)
        data.headerLeft = QStringLiteral("\r\r");
    if (datesGiven() && !(m_member.isProduct() && !m_member.byMonth))
        data.headerRight = QStringLiteral("\r\r日期 从：") + m_fromText->text() + QStringLiteral(" 到：") + m_toText->text()
                           + QStringLiteral("  ") + pageNumbers;
    else
        data.headerRight = QStringLiteral("\r\r") + pageNumbers;
    const QVariant remark = settings.value(QStringLiteral("对账单备注"));
    const QString maker = settings.text(QStringLiteral("开单人"));
    if (m_member.formB) {
        // Form B joins the remark as it is; without one the line starts with the break.
        data.textAfter = remark.toString() + QStringLiteral("\r\r制表人: ") + maker
                         + QStringLiteral("                                          审核人:                                         ")
                         + QStringLiteral("客户回签: ");
    } else if (!remark.isNull()) {
        data.textAfter = remark.toString() + QStringLiteral("\r\r制表: ") + maker
                         + QStringLiteral("                      审核:                    ") + QStringLiteral("客户签章: ");
    } else {
        data.textAfter = QStringLiteral("\r\r制表: ") + maker + QStringLiteral("                       审核:                    ")
                         + QStringLiteral("客户签章: ");
    }
    return data;
}

void SummaryPage::print()
{
    GridPrint::preview(this, printData());
}

SummaryExportTexts SummaryPage::exportTexts(bool wps) const
{
    const SettingsRow settings = SettingsRow::load(m_context->db());
    SummaryExportTexts texts;
    texts.title = wps ? m_member.wpsTitle : m_member.excelTitle;
    // The layout adds the WPS blank itself.
    texts.filterLabel = wps ? m_member.wpsExportLabel.trimmed() : m_member.exportLabel;
    if (!m_filter->text().isEmpty()) {
        // The plain product summary writes what was typed; the others the first row's group value.
        texts.filterValue = m_member.isProduct() && !m_member.byMonth ? m_filter->text() : m_model->firstGroupValue().toString();
    }
    if (datesGiven() && !(m_member.isProduct() && !m_member.byMonth)) {
        texts.fromDate = m_fromText->text();
        texts.toDate = m_toText->text();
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
    m_lastExportPath.clear();
    m_context->log(m_member.logPath + (wps ? QStringLiteral("-导出WPS") : QStringLiteral("-导出Excel")));
    if (m_member.byMonth && !datesGiven() && m_filter->text().isEmpty()) {
        MessageBoxes::warning(this, QStringLiteral("请先选择条件查询。"));
        return;
    }
    // The export writes the query as it is now.
    refresh();
    const SummaryExportTexts texts = exportTexts(wps);
    if (writeExport(texts.title, texts.layout(wps), wps) >= 0 && wps)
        MessageBoxes::information(this, QStringLiteral("资料已导出到WPS！"));
}

int SummaryPage::writeExport(const QString &title, const SheetExportLayout &layout, bool wps)
{
    if (m_grid->proxy()->rowCount() == 0 && layout.nothingWhenEmpty)
        return -1;
    QList<SheetExport::Column> columns;
    for (const GridPrint::ShownColumn &column : GridPrint::shownColumns(m_grid))
        columns.append({column.sourceColumn, column.title});
    try {
        const QString path = SheetExport::newExportPath(m_context->programFolder(), title);
        m_progress->setRange(0, m_grid->proxy()->rowCount());
        m_progress->show();
        const int rows = SheetExport::write(path, layout, m_grid->proxy(), columns, [this](int done, int) {
            m_progress->setValue(done);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        });
        m_progress->hide();
        m_lastExportPath = path;
        if (!SpreadsheetLauncher::launchingDisabled() && !SpreadsheetLauncher::open(path, wps))
            MessageBoxes::warning(this, QStringLiteral("没有找到表格程序，文件已保存在：\n") + path);
        return rows;
    } catch (const CoreError &e) {
        m_progress->hide();
        MessageBoxes::critical(this, e.userMessage());
        return -1;
    }
}
