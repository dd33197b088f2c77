/*
 * A modal dialog for amending one stored note, addressed by psid: a header panel of text and
 * choice fields keyed by column name, the note's lines in an editable grid, and 修改, 保存 and 关闭
 * buttons. It opens loaded and locked. User edits of header fields are collected through
 * headerEdited into m_pendingHeader, while m_loading suppresses that during programmatic fills;
 * line edits stay in NoteLinesModel. Every editing action first asks Amendment::refusal, and save
 * hands the pending header and changed lines to Amendment::save, then reloads and relocks.
 */
#include "ui/delivery/ShdxgForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/delivery/Amendment.h"
#include "core/delivery/NoteLinesModel.h"
#include "core/masterdata/CustomerNames.h"
#include "core/masterdata/LookupLists.h"
#include "core/masterdata/PriceLevels.h"
#include "ui/orders/ProductPickerDialog.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/PickButtonDelegate.h"
#include "ui/widgets/MessageBoxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

ShdxgForm::ShdxgForm(AppContext *context, qint64 psid, QWidget *parent)
    : QDialog(parent), m_context(context), m_notePsid(psid)
{
    setObjectName(QStringLiteral("ShdxgForm"));
    setWindowTitle(QStringLiteral("送货单记录修改"));
    resize(980, 620);
    const QSqlDatabase db = context->db();

    m_headerPanel = new QGroupBox(this);
    auto *grid = new QGridLayout(m_headerPanel);
    int cell = 0;
    // place lays widgets out as three label-field pairs per row: cell 4 goes to row 1, label in
    // column 2 and field in column 3.
    const auto place = [&](const QString &label, QWidget *widget) {
        grid->addWidget(new QLabel(label, m_headerPanel), cell / 3, (cell % 3) * 2);
        grid->addWidget(widget, cell / 3, (cell % 3) * 2 + 1);
        ++cell;
    };
    // textEdited fires only for typing, not for setText, so loadNote's fills are never recorded
    // and customerChanged records its own fills explicitly.
    const auto edit = [&](const char *name, const QString &column, const QString &label) {
        auto *line = new QLineEdit(m_headerPanel);
        line->setObjectName(QLatin1String(name));
        m_textBoxes.insert(column, line);
        connect(line, &QLineEdit::textEdited, this, [this, column](const QString &text) { headerEdited(column, text); });
        place(label, line);
        return line;
    };
    // A choice box lists the look-up entries of its category and records through
    // currentTextChanged, which also fires on programmatic changes; loadNote guards those with
    // m_loading.
    const auto choice = [&](const char *name, const QString &column, const QString &label, const QString &category) {
        auto *box = new QComboBox(m_headerPanel);
        box->setObjectName(QLatin1String(name));
        box->setEditable(true);
        box->addItems(LookupLists::entries(db, category));
        m_choiceBoxes.insert(column, box);
        connect(box, &QComboBox::currentTextChanged, this, [this, column](const QString &text) { headerEdited(column, text); });
        place(label, box);
    };

    auto *number = edit("shdno", QStringLiteral("送货单号"), QStringLiteral("送货单号"));
    number->setReadOnly(true);
    m_datePicker = new QDateEdit(QDate::currentDate(), m_headerPanel);
    m_datePicker->setObjectName(QStringLiteral("kp"));
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // One picked date is recorded under two columns: 日期 as Amendment::dateText and 日期2 as
    // Amendment::storedDate.
    connect(m_datePicker, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        headerEdited(QStringLiteral("日期"), Amendment::dateText(date));
        headerEdited(QStringLiteral("日期2"), Amendment::storedDate(date));
    });
    place(QStringLiteral("送货日期"), m_datePicker);
    m_customerChoice = new QComboBox(m_headerPanel);
    m_customerChoice->setObjectName(QStringLiteral("custname"));
    m_customerChoice->setEditable(true);
    m_customerChoice->addItems(CustomerNames::sortedNames(db));
    // A changed customer goes to customerChanged, which records the name and also fills the
    // customer's contact fields.
    connect(m_customerChoice, &QComboBox::currentTextChanged, this, &ShdxgForm::customerChanged);
    place(QStringLiteral("客户名称"), m_customerChoice);
    edit("bz", QStringLiteral("备注"), QStringLiteral("备  注"));
    edit("shdz", QStringLiteral("送货地址"), QStringLiteral("送货地址"));
    edit("lxdh", QStringLiteral("联系电话"), QStringLiteral("联系电话"));
    choice("shcp", QStringLiteral("送货车牌"), QStringLiteral("送货车牌"), QStringLiteral("送货车牌"));
    choice("kpfs", QStringLiteral("开票方式"), QStringLiteral("开票方式"), QStringLiteral("开票方式"));
    choice("ywy", QStringLiteral("业务员"), QStringLiteral("业务员"), QStringLiteral("业务员"));
    choice("fhedit", QStringLiteral("发货方式"), QStringLiteral("发货方式"), QStringLiteral("发货方式"));
    choice("skfs", QStringLiteral("收款方式"), QStringLiteral("付款方式"), QStringLiteral("付款方式"));
    edit("khbh", QStringLiteral("客户编号"), QStringLiteral("客户编号"));
    edit("ddno", QStringLiteral("订单号码"), QStringLiteral("订单号码"));
    edit("lxr", QStringLiteral("联系人"), QStringLiteral("联系人"));
    edit("sjedit", QStringLiteral("手机"), QStringLiteral("手机"));
    edit("wlph", QStringLiteral("其它1"), QStringLiteral("物料批号："));

    // The model follows the Amendment arithmetic rules; it is first loaded with an empty note
    // number, and loadNote later loads the note's own lines.
    m_lines = new NoteLinesModel(db, StoredLineArithmetic::Rules::Amendment, this);
    m_lines->load(QString());
    m_lineGrid = new DataGrid(this);
    m_lineGrid->setObjectName(QStringLiteral("hgrid"));
    m_lineGrid->setToolTip(QStringLiteral("双击打开商品资料，可以选择输入送货商品。"));
    m_lineGrid->setSourceModel(m_lines);
    const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("商品编号"), QStringLiteral("商品编号/条码")}, {QStringLiteral("名称"), QStringLiteral("品 名")},
        {QStringLiteral("规格型号"), QString()}, {QStringLiteral("产地"), QString()}, {QStringLiteral("单位"), QString()},
        {QStringLiteral("数量"), QString()}, {QStringLiteral("售价"), QString()}, {QStringLiteral("折扣"), QString()},
        {QStringLiteral("金额"), QString()}, {QStringLiteral("备注"), QString()}};
    QStringList shown;
    // Only the ten listed fields stay visible; every other model field is hidden, and only fields
    // with a non-empty title are renamed.
    for (const auto &[field, title] : columns) {
        shown << field;
        if (!title.isEmpty())
            m_lineGrid->setColumnTitle(field, title);
    }
    for (const QString &field : m_lineGrid->fieldNames())
        m_lineGrid->setColumnVisible(field, shown.contains(field));
    m_lineGrid->setFooterText(QStringLiteral("规格型号"), QStringLiteral("合计："));
    m_lineGrid->setFooterSum(QStringLiteral("数量"));
    m_lineGrid->setFooterSum(QStringLiteral("金额"));

    // The 商品编号 column gets a pick button whose clicked cell goes to pickProduct.
    auto *pickCell = new PickButtonDelegate(m_lineGrid->view());
    m_lineGrid->view()->setItemDelegateForColumn(m_lineGrid->column(QStringLiteral("商品编号")), pickCell);
    connect(pickCell, &PickButtonDelegate::pickRequested, this, &ShdxgForm::pickProduct);
    m_picker = new ProductPickerDialog(context, this);
    // A single chosen product fills the row remembered in m_pickRow by pickProduct.
    connect(m_picker, &ProductPickerDialog::lineChosen, this, [this](const QVariantMap &values) { fillLine(m_pickRow, values); });
    // Several picked products each get a new line from Amendment::newLine for this note, which is
    // then filled.
    connect(m_picker, &ProductPickerDialog::linesPicked, this, [this](const QList<QVariantMap> &lines) {
        for (const QVariantMap &values : lines)
            fillLine(m_lines->appendLine(Amendment(m_context->db()).newLine(m_notePsid)), values);
    });

    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("增加"), this, &ShdxgForm::addLine);
    menu->addAction(QStringLiteral("修改"), this, &ShdxgForm::editLine);
    menu->addAction(QStringLiteral("删除"), this, &ShdxgForm::deleteLine);
    m_lineGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lineGrid->view(), &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &pos) { menu->popup(m_lineGrid->view()->viewport()->mapToGlobal(pos)); });

    auto *ebtn = new QPushButton(QStringLiteral("修改 &E"), this);
    ebtn->setObjectName(QStringLiteral("ebtn"));
    auto *sbtn = new QPushButton(QStringLiteral("保存 &S"), this);
    sbtn->setObjectName(QStringLiteral("sbtn"));
    auto *close = new QPushButton(QStringLiteral("关闭 &X"), this);
    close->setObjectName(QStringLiteral("BitBtn3"));
    connect(ebtn, &QPushButton::clicked, this, &ShdxgForm::startEditing);
    connect(sbtn, &QPushButton::clicked, this, &ShdxgForm::save);
    // 关闭 accepts without saving, so header changes not yet saved are dropped.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ebtn);
    buttons->addWidget(sbtn);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_headerPanel);
    layout->addWidget(m_lineGrid, 1);
    layout->addLayout(buttons);

    // The widgets must exist before loadNote fills them; locking comes after so the form opens
    // read-only.
    loadNote();
    setLocked(true);
}

void ShdxgForm::loadNote()
{
    // m_loading stays true while fields are set, so currentTextChanged of the choice and customer
    // boxes neither records a change nor refills the contact fields.
    m_loading = true;
    m_pendingHeader.clear();
    const QVariantMap header = Amendment(m_context->db()).header(m_notePsid);
    // With no header found the fields keep what they show; only the pending edits are cleared.
    if (!header.isEmpty()) {
        for (auto it = m_textBoxes.cbegin(); it != m_textBoxes.cend(); ++it)
            it.value()->setText(header.value(it.key()).toString());
        for (auto it = m_choiceBoxes.cbegin(); it != m_choiceBoxes.cend(); ++it)
            it.value()->setCurrentText(header.value(it.key()).toString());
        m_customerChoice->setCurrentText(header.value(QStringLiteral("客户名称")).toString());
        m_lines->load(header.value(QStringLiteral("送货单号")).toString());
        // The note's own 客户价格 wins; when it is empty the customer's level from PriceLevels is
        // used, and the product picker opens with it.
        m_priceLevel = header.value(QStringLiteral("客户价格")).toString();
        if (m_priceLevel.isEmpty())
            m_priceLevel = PriceLevels::ofCustomer(m_context->db(), header.value(QStringLiteral("客户名称")).toString());
    }
    // The picker is reset to today rather than to the note's date; with m_loading still set, any
    // resulting dateChanged records nothing.
    m_datePicker->setDate(QDate::currentDate());
    m_loading = false;
}

void ShdxgForm::setLocked(bool locked)
{
    // Locking works at three levels: the header panel, the model's editability and the grid's
    // read-only state.
    m_headerPanel->setEnabled(!locked);
    m_lines->setEditable(!locked);
    m_lineGrid->setReadOnly(locked);
}

void ShdxgForm::headerEdited(const QString &column, const QVariant &value)
{
    // A later edit of the same column replaces the earlier value.
    if (!m_loading)
        m_pendingHeader.insert(column, value);
}

void ShdxgForm::customerChanged(const QString &name)
{
    if (m_loading)
        return;
    headerEdited(QStringLiteral("客户名称"), name);
    // Without customer data only the name is recorded.
    const auto data = Amendment(m_context->db()).customerData(name);
    if (!data)
        return;
    const QHash<QString, QString> fields = {{QStringLiteral("客户编号"), QStringLiteral("客户编号")},
                                            {QStringLiteral("送货地址"), QStringLiteral("送货地址")},
                                            {QStringLiteral("联系电话"), QStringLiteral("联系电话")},
                                            {QStringLiteral("手机"), QStringLiteral("手机")},
                                            {QStringLiteral("联系人"), QStringLiteral("联系人")}};
    // Each of the five columns names an edit built in the constructor; setText does not emit
    // textEdited, so each value is recorded explicitly.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const QString text = data->value(it.key()).toString();
        m_textBoxes.value(it.value())->setText(text);
        headerEdited(it.value(), text);
    }
}

// Returns true when the action must not go ahead: on a refusal and also on a CoreError, both shown
// as warnings; only an empty refusal lets it proceed.
bool ShdxgForm::refused(int action)
{
    try {
        const QString refusal = Amendment(m_context->db()).refusal(m_notePsid, Amendment::Action(action));
        if (refusal.isEmpty())
            return false;
        MessageBoxes::warning(this, refusal);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }
    return true;
}

void ShdxgForm::startEditing()
{
    if (!refused(int(Amendment::Action::Edit)))
        setLocked(false);
}

bool ShdxgForm::save()
{
    try {
        // On error the pending header and changed lines stay, and the form stays unlocked for
        // another try.
        Amendment(m_context->db()).save(m_notePsid, m_pendingHeader, m_lines->changedLines());
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return false;
    }
    // Reloading clears m_pendingHeader and rereads the lines, so the next save starts from the
    // stored state.
    loadNote();
    setLocked(true);
    MessageBoxes::information(this, QStringLiteral("资料已保存！"));
    return true;
}

void ShdxgForm::addLine()
{
    if (refused(int(Amendment::Action::AddLine)))
        return;
    setLocked(false);
    // The new line comes from Amendment::newLine, and the cursor lands on its 商品编号 cell for entry.
    const int row = m_lines->appendLine(Amendment(m_context->db()).newLine(m_notePsid));
    m_lineGrid->setCurrentSourceRow(row, QStringLiteral("商品编号"));
}

void ShdxgForm::editLine()
{
    if (!refused(int(Amendment::Action::EditLine)))
        setLocked(false);
}

void ShdxgForm::deleteLine()
{
    const int row = m_lineGrid->currentSourceRow();
    // A negative row means there is no current line, and nothing happens.
    if (row < 0 || refused(int(Amendment::Action::DeleteLine)))
        return;
    if (!MessageBoxes::question(this, QStringLiteral("您真的要删除这个记录吗?")))
        return;
    try {
        // A null spid marks a line not yet stored, which is only dropped from the model; a stored
        // line is deleted in the database first, and if that throws the row stays.
        if (!m_lines->spid(row).isNull())
            Amendment(m_context->db()).deleteLine(m_notePsid, m_lines->spid(row).toLongLong());
        m_lines->dropRow(row);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }
}

void ShdxgForm::pickProduct(const QModelIndex &cell)
{
    if (refused(int(Amendment::Action::EditLine)))
        return;
    // The view shows the grid's proxy, so the cell is mapped to the model row; that row waits in
    // m_pickRow for lineChosen.
    m_pickRow = m_lineGrid->proxy()->mapToSource(cell).row();
    ProductPicker::Target target;
    target.mode = ProductPicker::Mode::Amendment;
    // The picker opens in Amendment mode with the note's price level and runs modally.
    m_picker->open(target, m_priceLevel);
    m_picker->exec();
}

void ShdxgForm::fillLine(int row, const QVariantMap &values)
{
    // A row outside the model, such as a stale m_pickRow, is ignored.
    if (row < 0 || row >= m_lines->rowCount())
        return;
    // The price goes last, so the amount follows it.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Keys without a model column are skipped.
        if (it.key() != QStringLiteral("售价") && m_lines->column(it.key()) >= 0)
            m_lines->setData(m_lines->index(row, m_lines->column(it.key())), it.value());
    }
    if (m_lines->column(QStringLiteral("售价")) >= 0)
        m_lines->setData(m_lines->index(row, m_lines->column(QStringLiteral("售价"))), values.value(QStringLiteral("售价")));
}
