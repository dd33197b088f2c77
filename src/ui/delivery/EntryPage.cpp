#include "ui/delivery/EntryPage.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/DateTexts.h"
#include "core/common/MoneyText.h"
#include "core/common/Rounding.h"
#include "core/common/SettingsRow.h"
#include "core/delivery/EntryHeader.h"
#include "core/delivery/NoteNumber.h"
#include "core/delivery/NoteTotals.h"
#include "core/delivery/Posting.h"
#include "core/delivery/QuickInput.h"
#include "core/delivery/WorkingLines.h"
#include "core/masterdata/CustomerTree.h"
#include "core/masterdata/LookupLists.h"
#include "core/masterdata/PriceLevels.h"
#include "print/ReportPrinter.h"
#include "report/NoteReport.h"
#include "report/ReportFormats.h"
#include "ui/delivery/NotePreviewDialog.h"
#include "ui/report/SprnForm.h"
#include "ui/delivery/WorkingLinesModel.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A stored balance as the box shows it: in whole 分, as it will be printed and carried.
QString numberText(const QVariant &value)
{
    return value.isNull() ? QString() : NoteTotals::plainText(round2(value.toDouble()));
}

// Money boxes are read strictly: a text that is not money is refused, never posted as empty.
std::optional<double> moneyOf(const QString &text)
{
    const MoneyText::Reading reading = MoneyText::read(text);
    if (!reading.ok)
        throw CoreError(reading.message);
    return reading.value;
}

Posting::Request makeRequest(AppContext *context, const QVariant &psid, const QString &number, const QDate &date,
                             const QString &sqje, const QString &bcsk, const QString &format)
{
    Posting::Request r;
    r.customerPsid = psid;
    r.shownNumber = number;
    r.date = date;
    r.broughtForward = moneyOf(sqje);
    r.received = moneyOf(bcsk);
    r.formatName = format;
    r.loginName = context->loginName();
    return r;
}

} // namespace

EntryPage::EntryPage(AppContext *context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet6"));
    setWindowTitle(QStringLiteral("打印送货单"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildHeader();
    buildLines();
    m_enterChain = {{QStringLiteral("custname"), QStringLiteral("lxr")}, {QStringLiteral("custno"), QStringLiteral("lxr")},
                    {QStringLiteral("lxr"), QStringLiteral("shdz")},     {QStringLiteral("shdz"), QStringLiteral("lxdh")},
                    {QStringLiteral("lxdh"), QStringLiteral("sjedit")},  {QStringLiteral("cz"), QStringLiteral("sjedit")},
                    {QStringLiteral("sjedit"), QStringLiteral("bz")},    {QStringLiteral("bz"), QStringLiteral("bdydj")},
                    {QStringLiteral("bdydj"), QStringLiteral("kpdate")}, {QStringLiteral("kpdate"), QStringLiteral("fhedit")},
                    {QStringLiteral("fhedit"), QStringLiteral("shcp")},  {QStringLiteral("shcp"), QStringLiteral("skfs")},
                    {QStringLiteral("skfs"), QStringLiteral("kpfs")},    {QStringLiteral("shdmc"), QStringLiteral("kpfs")},
                    {QStringLiteral("khjg"), QStringLiteral("kpfs")},    {QStringLiteral("dymc"), QStringLiteral("kpfs")},
                    {QStringLiteral("kpfs"), QStringLiteral("ywy")},     {QStringLiteral("ywy"), QStringLiteral("ddno")},
                    {QStringLiteral("sp"), QStringLiteral("tempedit")},  {QStringLiteral("tempedit"), QStringLiteral("sp")}};
    setDate(QDate::currentDate());
    m_panel->setVisible(SettingsRow::load(m_context->db()).flag(QStringLiteral("是否显示客户")));
    refreshNumber();
}

QLineEdit *EntryPage::lineEdit(const QString &name, const QString &column)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->installEventFilter(this);
    if (!column.isEmpty()) {
        m_bound.insert(column, edit);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, column] {
            if (edit->isModified()) {
                edit->setModified(false);
                writeHeader(column, edit->text());
            }
        });
    }
    return edit;
}

QComboBox *EntryPage::choice(const QString &name, const QString &column, bool editable)
{
    auto *box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(editable);
    box->installEventFilter(this);
    m_bound.insert(column, box);
    connect(box, &QComboBox::currentTextChanged, this, [this, column](const QString &text) {
        if (!m_loading)
            writeHeader(column, text);
    });
    return box;
}

void EntryPage::buildHeader()
{
    const QSqlDatabase db = m_context->db();
    // Two panels: the note's own fields stay in view; the customer's details (kpan) can be hidden
    // by the option 是否显示客户.
    auto panel = [this](const QString &name) {
        auto *frame = new QFrame(this);
        frame->setObjectName(name);
        frame->setFrameShape(QFrame::StyledPanel);
        auto *grid = new QGridLayout(frame);
        grid->setContentsMargins(6, 4, 6, 4);
        grid->setVerticalSpacing(3);
        return frame;
    };
    QFrame *note = panel(QStringLiteral("notePanel"));
    m_panel = panel(QStringLiteral("kpan"));
    QHash<QFrame *, std::pair<int, int>> cells; // next row and column of each panel
    // A label and its control; labels the firm may rename (界面设置) carry the name the captions address.
    auto put = [&](QFrame *frame, const QString &label, QWidget *widget, int span = 1, const QString &labelName = {}) {
        auto &[row, col] = cells[frame];
        if (col + 1 + span > 8) {
            ++row;
            col = 0;
        }
        auto *grid = static_cast<QGridLayout *>(frame->layout());
        auto *l = new QLabel(label, frame);
        l->setObjectName(labelName);
        l->setBuddy(widget);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, col);
        grid->addWidget(widget, row, col + 1, 1, span);
        col += 1 + span;
    };

    m_custname = lineEdit(QStringLiteral("custname"));
    connect(m_custname, &QLineEdit::editingFinished, this, [this] {
        // A new name goes through the customer tree's rename, so the working lines follow it.
        if (!m_custname->isModified() || m_psid.isNull())
            return;
        m_custname->setModified(false);
        try {
            if (CustomerTree::rename(m_context->db(), m_psid.toInt(), m_custname->text())) {
                emit customerRenamed(m_psid, m_custname->text().trimmed());
                setCustomer(m_psid);
            }
        } catch (const CoreError &e) {
            // Refused (another customer has the name): the box shows the name the customer keeps.
            MessageBoxes::warning(this, e.userMessage());
            m_custname->setText(customerName());
        }
    });
    put(note, QStringLiteral("客户名称"), m_custname, 3);
    m_shdno = lineEdit(QStringLiteral("shdno"));
    put(note, QStringLiteral("送货单号"), m_shdno);

    m_kp = new QDateEdit(this);
    m_kp->setObjectName(QStringLiteral("kp"));
    m_kp->setCalendarPopup(true);
    m_kp->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_kpdate = new QLineEdit(this);
    m_kpdate->setObjectName(QStringLiteral("kpdate"));
    m_kpdate->setReadOnly(true);
    m_kpdate->installEventFilter(this);
    connect(m_kp, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_kpdate->setText(DateTexts::noteDate(d)); });
    auto *dates = new QWidget(this);
    auto *datesLayout = new QHBoxLayout(dates);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    datesLayout->addWidget(m_kp);
    datesLayout->addWidget(m_kpdate);
    put(note, QStringLiteral("送货日期"), dates);

    m_shdmc = choice(QStringLiteral("shdmc"), QStringLiteral("格式名称"), false);
    for (const ReportFormats::Row &r : ReportFormats::list(db, ReportFormats::deliveryNoteKind))
        m_shdmc->addItem(r.name);
    put(note, QStringLiteral("送货单名称"), m_shdmc);
    m_khjg = choice(QStringLiteral("khjg"), QStringLiteral("客户价格"), false);
    for (const QString &level : PriceLevels::names(db)) {
        if (!level.isEmpty())
            m_khjg->addItem(level);
    }
    put(note, QStringLiteral("客户价格"), m_khjg);
    QComboBox *dymc = choice(QStringLiteral("dymc"), QStringLiteral("公司名称"), false);
    dymc->addItems({QStringLiteral("公司名称1"), QStringLiteral("公司名称2")});
    put(note, QStringLiteral("打印名称"), dymc);

    QComboBox *fh = choice(QStringLiteral("fhedit"), QStringLiteral("发货方式"), true);
    fh->addItems(LookupLists::entries(db, QStringLiteral("发货方式")));
    put(note, QStringLiteral("发货方式"), fh, 1, QStringLiteral("fhfs"));
    QComboBox *cp = choice(QStringLiteral("shcp"), QStringLiteral("送货车牌"), true);
    cp->addItems(LookupLists::entries(db, QStringLiteral("送货车牌")));
    put(note, QStringLiteral("送货车牌"), cp, 1, QStringLiteral("lshcp"));
    QComboBox *sk = choice(QStringLiteral("skfs"), QStringLiteral("收款方式"), true);
    sk->addItems(LookupLists::entries(db, QStringLiteral("付款方式")));
    put(note, QStringLiteral("收款方式"), sk, 1, QStringLiteral("lskfs"));
    QComboBox *kp = choice(QStringLiteral("kpfs"), QStringLiteral("开票方式"), true);
    kp->addItems(LookupLists::entries(db, QStringLiteral("开票方式")));
    put(note, QStringLiteral("开票方式"), kp);
    QComboBox *ywy = choice(QStringLiteral("ywy"), QStringLiteral("业务员"), true);
    ywy->addItems(LookupLists::entries(db, QStringLiteral("业务员")));
    put(note, QStringLiteral("业务员"), ywy, 1, QStringLiteral("lywy"));
    m_ddno = lineEdit(QStringLiteral("ddno"), QStringLiteral("订单号码"));
    put(note, QStringLiteral("合同号"), m_ddno, 1, QStringLiteral("lddno"));
    m_bdydj = new QCheckBox(QStringLiteral("不打印单价、金额"), this);
    m_bdydj->setObjectName(QStringLiteral("bdydj"));
    m_bdydj->installEventFilter(this);
    m_bound.insert(QStringLiteral("是否打印单价"), m_bdydj);
    connect(m_bdydj, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading)
            writeHeader(QStringLiteral("是否打印单价"), on ? 1 : 0);
    });
    static_cast<QGridLayout *>(note->layout())->addWidget(m_bdydj, cells[note].first, cells[note].second, 1, 3);

    put(m_panel, QStringLiteral("客户编号"), lineEdit(QStringLiteral("custno"), QStringLiteral("客户编号")));
    put(m_panel, QStringLiteral("联系人"), lineEdit(QStringLiteral("lxr"), QStringLiteral("联系人")), 1, QStringLiteral("llxr"));
    put(m_panel, QStringLiteral("联系电话"), lineEdit(QStringLiteral("lxdh"), QStringLiteral("联系电话")), 1, QStringLiteral("llxdh"));
    put(m_panel, QStringLiteral("手机"), lineEdit(QStringLiteral("sjedit"), QStringLiteral("手机")), 1, QStringLiteral("lsj"));
    put(m_panel, QStringLiteral("送货地址"), lineEdit(QStringLiteral("shdz"), QStringLiteral("送货地址")), 3, QStringLiteral("lshdz"));
    put(m_panel, QStringLiteral("传真"), lineEdit(QStringLiteral("cz"), QStringLiteral("传真")));
    put(m_panel, QStringLiteral("备注"), lineEdit(QStringLiteral("bz"), QStringLiteral("备注")), 3, QStringLiteral("lbz"));
    layout()->addWidget(note);
    layout()->addWidget(m_panel);

    // The balance line: always shown, the heart of the customer's account.
    auto *money = new QHBoxLayout;
    auto moneyBox = [&](const QString &name, const QString &label, bool readOnly) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(readOnly);
        edit->setMaximumWidth(name == QLatin1String("jedx") ? 16777215 : 110);
        edit->setAlignment(name == QLatin1String("jedx") ? Qt::AlignLeft : Qt::AlignRight);
        money->addWidget(new QLabel(label, this));
        money->addWidget(edit, name == QLatin1String("jedx") ? 1 : 0);
        return edit;
    };
    m_sqje = moneyBox(QStringLiteral("sqje"), QStringLiteral("上欠金额"), false);
    m_bcsk = moneyBox(QStringLiteral("bcsk"), QStringLiteral("本次收款"), false);
    m_bcje = moneyBox(QStringLiteral("bcje"), QStringLiteral("本次发货"), true);
    m_ljqk = moneyBox(QStringLiteral("ljqk"), QStringLiteral("累计欠款"), true);
    m_jedx = moneyBox(QStringLiteral("jedx"), QStringLiteral("本次发货金额(大写)"), true);
    m_bound.insert(QStringLiteral("上欠金额"), m_sqje);
    connect(m_sqje, &QLineEdit::textChanged, this, &EntryPage::recomputeTotals);
    connect(m_bcsk, &QLineEdit::textChanged, this, &EntryPage::recomputeTotals);
    connect(m_sqje, &QLineEdit::editingFinished, this, [this] {
        if (!m_sqje->isModified() || !typedMoneyReadable(m_sqje))
            return;
        m_sqje->setModified(false);
        const std::optional<double> value = MoneyText::read(m_sqje->text()).value;
        writeHeader(QStringLiteral("上欠金额"), value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double)));
    });
    connect(m_bcsk, &QLineEdit::editingFinished, this, [this] {
        if (m_bcsk->isModified() && typedMoneyReadable(m_bcsk))
            m_bcsk->setModified(false);
    });
    static_cast<QVBoxLayout *>(layout())->addLayout(money);
}

void EntryPage::buildLines()
{
    auto *bar = new QHBoxLayout;
    auto button = [&](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("pshd"), QStringLiteral("打印送货单")), &QPushButton::clicked, this, [this] {
        if (!requestPrint())
            return;
        const QString format = m_shdmc->currentText();
        if (m_formatChooser) {
            m_formatChooser(this, format);
        } else {
            SprnForm dialog(m_context, this);
            dialog.setPrintMode(QStringLiteral("z"), format);
            connect(&dialog, &SprnForm::printRequested, this, [this, &dialog] {
                const bool direct = SettingsRow::load(m_context->db()).flag(QStringLiteral("直接打印"));
                if (printAndPost(dialog.formatName(), direct))
                    dialog.accept();
            });
            connect(&dialog, &SprnForm::previewRequested, this, [this, &dialog] { preview(dialog.formatName()); });
            dialog.exec();
        }
    });
    connect(button(QStringLiteral("RzToolButton7"), QStringLiteral("保存")), &QPushButton::clicked, this,
            &EntryPage::saveWithoutPrinting);
    connect(button(QStringLiteral("BitBtn11"), QStringLiteral("导入客户订单")), &QPushButton::clicked, this,
            &EntryPage::importRequested);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("快捷\n输入"), this));
    m_sp = lineEdit(QStringLiteral("sp"));
    m_sp->setToolTip(QStringLiteral("编号、条码、名称、拼音码、五笔码"));
    m_sp->setMinimumWidth(200);
    bar->addWidget(m_sp);
    bar->addWidget(new QLabel(QStringLiteral("数量"), this));
    m_tempedit = lineEdit(QStringLiteral("tempedit"));
    m_tempedit->setMaximumWidth(80);
    bar->addWidget(m_tempedit);
    bar->addWidget(new QLabel(QStringLiteral("(支持条码扫描)"), this));
    bar->addStretch(1);
    static_cast<QVBoxLayout *>(layout())->addLayout(bar);

    m_lines = new WorkingLinesModel(m_context->db(), this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("hgrid"));
    m_grid->setToolTip(QStringLiteral("鼠标右键增加、删除"));
    m_grid->setSourceModel(m_lines);
    m_grid->setSortingEnabled(false);
    m_grid->setEnterMovesToNextCell(true);
    m_grid->setFooterSum(QStringLiteral("数量"));
    m_grid->setFooterSum(QStringLiteral("金额"));
    for (const char16_t *hidden : {u"条码", u"散数", u"散数单价", u"单位数量", u"散数单位"})
        m_grid->setColumnVisible(QString::fromUtf16(hidden), false);
    layout()->addWidget(m_grid);
    connect(m_lines, &WorkingLinesModel::linesChanged, this, &EntryPage::recomputeTotals);
    connect(m_lines, &WorkingLinesModel::failed, this, [this](const QString &message) { MessageBoxes::warning(this, message); });

    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this, &EntryPage::showGridMenu);
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] {
        if (priceLevelGiven())
            emit pickerRequested(QStringLiteral("shd"));
    });
}

QString EntryPage::customerName() const
{
    return m_lines->customerName();
}

void EntryPage::setCustomer(const QVariant &psid)
{
    // A payment typed for one customer must never land on another customer's note.
    if (!(psid == m_psid))
        m_bcsk->clear();
    m_psid = psid;
    loadHeader();
    reloadLines();
}

void EntryPage::loadHeader()
{
    m_loading = true;
    const QVariantMap row = m_psid.isNull() ? QVariantMap() : EntryHeader::read(m_context->db(), m_psid);
    m_custname->setText(row.value(QStringLiteral("客户名称")).toString());
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it) {
        const QVariant value = row.value(it.key());
        if (auto *edit = qobject_cast<QLineEdit *>(it.value()))
            edit->setText(it.key() == QStringLiteral("上欠金额") ? numberText(value) : value.toString());
        else if (auto *box = qobject_cast<QComboBox *>(it.value()))
            // A fixed list shows nothing for an empty or unknown value rather than its first entry.
            box->isEditable() ? box->setCurrentText(value.toString()) : box->setCurrentIndex(box->findText(value.toString()));
        else if (auto *check = qobject_cast<QCheckBox *>(it.value()))
            check->setChecked(value.toInt() != 0);
    }
    m_loading = false;
    const QString level = m_khjg->currentText();
    QStringList levels;
    if (!level.isEmpty())
        levels << level;
    levels << PriceLevels::specialLevel;
    m_grid->setPickList(QStringLiteral("其它1"), levels);
    recomputeTotals();
}

void EntryPage::showCustomerBalance()
{
    const QVariant balance = EntryHeader::read(m_context->db(), m_psid).value(QStringLiteral("上欠金额"));
    if (!balance.isNull())
        m_sqje->setText(numberText(balance));
    recomputeTotals();
}

void EntryPage::writeHeader(const QString &column, const QVariant &value)
{
    if (m_loading || m_psid.isNull())
        return;
    try {
        EntryHeader::write(m_context->db(), m_psid, column, value);
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
    if (column == QStringLiteral("客户价格")) {
        QStringList levels;
        if (!m_khjg->currentText().isEmpty())
            levels << m_khjg->currentText();
        levels << PriceLevels::specialLevel;
        m_grid->setPickList(QStringLiteral("其它1"), levels);
    }
}

void EntryPage::reloadLines()
{
    const QVariantMap row = m_psid.isNull() ? QVariantMap() : EntryHeader::read(m_context->db(), m_psid);
    m_lines->setCustomer(row.value(QStringLiteral("客户名称")).toString(), m_psid);
}

void EntryPage::refreshNumber()
{
    try {
        if (const auto shown = NoteNumber::nextShown(m_context->db(), m_kp->date().isValid() ? QDate::currentDate() : QDate::currentDate())) {
            m_shdno->setText(shown->number);
            if (!shown->highestToday.isNull())
                m_ddno->setText(shown->highestToday.toString());
        }
        m_shdno->setReadOnly(!NoteNumber::typedByHand(m_context->db()));
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
}

void EntryPage::setDate(const QDate &date)
{
    m_kp->setDate(date);
    m_kpdate->setText(DateTexts::noteDate(date));
}

void EntryPage::recomputeTotals()
{
    const double total = m_lines->customerName().isNull() ? 0.0 : WorkingLines::total(m_context->db(), {m_lines->customerName(), m_lines->customerPsid()});
    const MoneyText::Reading broughtForward = MoneyText::read(m_sqje->text());
    const MoneyText::Reading received = MoneyText::read(m_bcsk->text());
    const NoteTotals totals = NoteTotals::of(total, broughtForward.value, received.value);
    m_jedx->setText(totals.words);
    m_bcje->setText(NoteTotals::plainText(totals.delivered));
    // No balance is shown from a box that cannot be read: it would be a wrong figure.
    m_ljqk->setText(broughtForward.ok && received.ok ? NoteTotals::plainText(totals.accumulated) : QString());
}

bool EntryPage::moneyReadable(QLineEdit *box)
{
    const MoneyText::Reading reading = MoneyText::read(box->text());
    if (reading.ok)
        return true;
    // The message box takes the focus, which may finish the edit again: one message is enough.
    if (!m_refusingMoney) {
        m_refusingMoney = true;
        MessageBoxes::warning(this, reading.message);
        m_refusingMoney = false;
    }
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

bool EntryPage::typedMoneyReadable(QLineEdit *box)
{
    // Leaving the window (closing, switching programs) is no moment for a message; posting checks again.
    if (!isActiveWindow())
        return MoneyText::read(box->text()).ok;
    return moneyReadable(box);
}

bool EntryPage::moneyBoxesReadable()
{
    return moneyReadable(m_sqje) && moneyReadable(m_bcsk);
}

bool EntryPage::priceLevelGiven()
{
    if (!m_khjg->currentText().isEmpty())
        return true;
    MessageBoxes::warning(this, QuickInput::priceLevelMissing);
    return false;
}

void EntryPage::runQuickInput()
{
    if (m_sp->text().isEmpty() || m_psid.isNull())
        return;
    try {
        const QuickInput::Result r = QuickInput::add(m_context->db(), {m_lines->customerName(), m_psid, m_khjg->currentText(),
                                                                       m_sp->text(), m_tempedit->text()});
        if (r.outcome != QuickInput::Outcome::Added && r.outcome != QuickInput::Outcome::Increased)
            return; // none or several: the boxes keep their text
        m_sp->clear();
        m_tempedit->clear();
        m_lines->reload();
        const int row = m_lines->rowOfLine(r.lineId);
        if (row >= 0)
            m_grid->setCurrentSourceRow(row, QStringLiteral("数量"));
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
    }
}

bool EntryPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Controls of a hidden customer panel are passed over, so Enter never stops.
            QString next = m_enterChain.value(watched->objectName());
            for (int step = 0; !next.isEmpty() && step < m_enterChain.size(); ++step) {
                auto *target = findChild<QWidget *>(next);
                if (target && target->isVisibleTo(this)) {
                    target->setFocus(Qt::TabFocusReason);
                    return true;
                }
                next = m_enterChain.value(next);
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_tempedit) {
        runQuickInput();
    }
    return QWidget::eventFilter(watched, event);
}

void EntryPage::showGridMenu(const QPoint &pos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    const QSqlDatabase db = m_context->db();
    menu.addAction(QStringLiteral("增加"), this, [this, db] {
        if (m_psid.isNull())
            return;
        const QVariant id = WorkingLines::appendBlank(db, m_lines->customerName(), m_psid);
        m_lines->reload();
        m_grid->setCurrentSourceRow(m_lines->rowOfLine(id), QStringLiteral("数量"));
    });
    menu.addAction(QStringLiteral("修改"), this, [this] {
        m_grid->view()->edit(m_grid->view()->currentIndex());
    });
    menu.addAction(QStringLiteral("删除"), this, [this, db] {
        const QVariant id = m_lines->lineId(m_grid->currentSourceRow());
        if (id.isNull() || !MessageBoxes::question(this, QStringLiteral("您是否确定要删除这笔记录吗?"), QStringLiteral("提示信息")))
            return;
        WorkingLines::remove(db, id);
        m_lines->reload();
    });
    menu.addAction(QStringLiteral("全部删除"), this, [this, db] {
        if (!MessageBoxes::question(this, QStringLiteral("您是否确定要删除这客户的所有送货清单记录吗?")))
            return;
        WorkingLines::removeAll(db, {m_lines->customerName(), m_lines->customerPsid()});
        m_lines->reload();
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("选择产品"), this, [this] { emit pickerRequested(QStringLiteral("product")); });
    menu.addAction(QStringLiteral("选择销售订单"), this, [this] {
        if (priceLevelGiven())
            emit pickerRequested(QStringLiteral("order"));
    });
    menu.addAction(QStringLiteral("选择入库单"), this, [this] {
        if (priceLevelGiven())
            emit pickerRequested(QStringLiteral("receipt"));
    });
    menu.exec(m_grid->view()->viewport()->mapToGlobal(pos));
}

bool EntryPage::requestPrint()
{
    if (m_psid.isNull() || !moneyBoxesReadable())
        return false;
    try {
        const Posting::Result r = Posting::checkPrintRequest(m_context->db(), m_psid, m_shdno->text());
        if (r.outcome == Posting::Outcome::Done)
            return true;
        MessageBoxes::warning(this, r.message);
        if (r.outcome == Posting::Outcome::NumberTaken)
            refreshNumber();
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
    return false;
}

std::optional<ReportDocument> EntryPage::loadFormat(const QString &formatName)
{
    try {
        NoteReport::Loaded loaded = NoteReport::load(m_context->db(), formatName);
        if (!loaded.document)
            MessageBoxes::warning(this, loaded.refusal);
        return std::move(loaded.document);
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
        return std::nullopt;
    }
}

bool EntryPage::printAndPost(const QString &formatName, bool direct)
{
    m_context->log(QStringLiteral("打印送货单-打印"));
    if (!moneyBoxesReadable())
        return false;
    std::optional<ReportDocument> doc = loadFormat(formatName);
    if (!doc)
        return false;
    Posting::Result r;
    try {
        r = Posting::print(m_context->db(), makeRequest(m_context, m_psid, m_shdno->text(), m_kp->date(), m_sqje->text(),
                                                        m_bcsk->text(), formatName));
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, QStringLiteral("送货单没有保存，库存和欠款都没有改动。\n") + e.userMessage());
        return false;
    }
    if (r.outcome != Posting::Outcome::Done) {
        MessageBoxes::warning(this, r.message);
        if (r.outcome == Posting::Outcome::NumberTaken)
            refreshNumber();
        return r.outcome == Posting::Outcome::NumberTaken;
    }
    NoteReport::fill(*doc, r.print);
    afterPosting(r.clearNumber);
    // The note is stored before it goes out: a failed print can be repeated from the register.
    try {
        if (direct)
            ReportPrinter::printDirect(*doc);
        else
            showPreview(*doc);
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, QStringLiteral("送货单已保存，但打印没有完成，请在送货单记录中重新打印。\n") + e.userMessage());
    }
    return true;
}

void EntryPage::preview(const QString &formatName)
{
    m_context->log(QStringLiteral("打印送货单-预览"));
    if (!moneyBoxesReadable())
        return;
    std::optional<ReportDocument> doc = loadFormat(formatName);
    if (!doc)
        return;
    try {
        const Posting::PrintData data = Posting::preview(
            m_context->db(), makeRequest(m_context, m_psid, m_shdno->text(), m_kp->date(), m_sqje->text(), m_bcsk->text(), formatName));
        NoteReport::fill(*doc, data);
        showPreview(*doc);
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
}

void EntryPage::showPreview(const ReportDocument &doc)
{
    NotePreviewDialog dialog(doc, this);
    dialog.exec();
}

void EntryPage::saveWithoutPrinting()
{
    if (m_psid.isNull() || !moneyBoxesReadable())
        return;
    try {
        const Posting::Result r = Posting::save(m_context->db(), makeRequest(m_context, m_psid, m_shdno->text(), m_kp->date(),
                                                                              m_sqje->text(), m_bcsk->text(), m_shdmc->currentText()));
        if (r.outcome == Posting::Outcome::Done)
            afterPosting(false);
        else if (r.outcome == Posting::Outcome::NumberTaken)
            refreshNumber();
        MessageBoxes::warning(this, r.message);
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, QStringLiteral("送货单没有保存。\n") + e.userMessage());
    }
}

void EntryPage::afterPosting(bool clearNumber)
{
    if (clearNumber)
        m_shdno->clear();
    else if (!NoteNumber::typedByHand(m_context->db()))
        refreshNumber();
    m_bcsk->clear();
    loadHeader();
    m_lines->reload();
    emit notesChanged();
    emit m_context->notesChanged();
}
