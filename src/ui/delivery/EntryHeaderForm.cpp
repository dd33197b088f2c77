/*
 * Builds the header from two framed grid panels, placing each label and box left to right over
 * eight grid columns. Bound boxes are registered in m_boxOfColumn under a customer column.
 * showCustomer fills them from a row with m_showing raised, so their change signals do not write
 * back, while edits by the clerk go through writeColumn to EntryHeader::write for the current
 * psid. The customer name is not bound: it is renamed through CustomerTree instead. Price-level
 * changes are announced with priceLevelChanged, the note number comes from NoteNumber, and an
 * event filter moves focus along m_enterChain when Enter is pressed.
 */
#include "ui/delivery/EntryHeaderForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/DateTexts.h"
#include "core/delivery/EntryHeader.h"
#include "core/delivery/NoteNumber.h"
#include "core/masterdata/CustomerTree.h"
#include "core/masterdata/LookupLists.h"
#include "core/masterdata/PriceLevels.h"
#include "report/ReportFormats.h"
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
#include <QToolButton>
#include <QVBoxLayout>

EntryHeaderForm::EntryHeaderForm(AppContext *context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Two panels: the note's own fields stay in view; the customer's details (kpan) can be hidden
    // by the option 是否显示客户.
    m_notePanel = panel(QStringLiteral("notePanel"));
    m_detailsPanel = panel(QStringLiteral("kpan"));
    buildNotePanel();
    buildDetailsPanel();
    layout->addWidget(m_notePanel);
    layout->addWidget(m_detailsPanel);
    // Maps a box's object name to the next box; several boxes share a target (custname and custno
    // both lead to lxr). A box that is not a key here gets the default Enter handling.
    m_enterChain = {{QStringLiteral("custname"), QStringLiteral("lxr")}, {QStringLiteral("custno"), QStringLiteral("lxr")},
                    {QStringLiteral("lxr"), QStringLiteral("shdz")},     {QStringLiteral("shdz"), QStringLiteral("lxdh")},
                    {QStringLiteral("lxdh"), QStringLiteral("sjedit")},  {QStringLiteral("cz"), QStringLiteral("sjedit")},
                    {QStringLiteral("sjedit"), QStringLiteral("bz")},    {QStringLiteral("bz"), QStringLiteral("bdydj")},
                    {QStringLiteral("bdydj"), QStringLiteral("kpdate")}, {QStringLiteral("kpdate"), QStringLiteral("fhedit")},
                    {QStringLiteral("fhedit"), QStringLiteral("shcp")},  {QStringLiteral("shcp"), QStringLiteral("skfs")},
                    {QStringLiteral("skfs"), QStringLiteral("kpfs")},    {QStringLiteral("shdmc"), QStringLiteral("kpfs")},
                    {QStringLiteral("khjg"), QStringLiteral("kpfs")},    {QStringLiteral("dymc"), QStringLiteral("kpfs")},
                    {QStringLiteral("kpfs"), QStringLiteral("ywy")},     {QStringLiteral("ywy"), QStringLiteral("ddno")}};
}

QFrame *EntryHeaderForm::panel(const QString &name)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    return frame;
}

// A label and its box; labels the firm may rename (界面设置) carry the name the captions address.
void EntryHeaderForm::place(QFrame *panel, const QString &label, QWidget *box, int span, const QString &labelName)
{
    // A reference into the hash, so the advanced cell persists; a new panel starts at row 0,
    // column 0 from the default pair.
    auto &[row, col] = m_nextCell[panel];
    // A pair needs 1 + span grid columns out of 8. At column 4 with span 3, 4+1+3 = 8 fits; at
    // column 6 with span 3, 10 > 8 starts a new row.
    if (col + 1 + span > 8) {
        ++row;
        col = 0;
    }
    auto *grid = static_cast<QGridLayout *>(panel->layout());
    auto *text = new QLabel(label, panel);
    // An empty labelName leaves the label with an empty object name.
    text->setObjectName(labelName);
    // The buddy lets the label's mnemonic move focus to the box.
    text->setBuddy(box);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(text, row, col);
    grid->addWidget(box, row, col + 1, 1, span);
    col += 1 + span;
}

QLineEdit *EntryHeaderForm::textBox(const QString &name, const QString &column)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    // Each text box is filtered so that Enter can follow the chain.
    edit->installEventFilter(this);
    // Boxes without a column (the customer name and the note number) are not bound and never
    // written by writeColumn.
    if (!column.isEmpty()) {
        m_boxOfColumn.insert(column, edit);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, column] {
            // Only a typed change writes, because setText in showCustomer clears the modified
            // flag.
            if (edit->isModified()) {
                edit->setModified(false);
                writeColumn(column, edit->text());
            }
        });
    }
    return edit;
}

QComboBox *EntryHeaderForm::choiceBox(const QString &name, const QString &column, bool editable)
{
    auto *box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(editable);
    box->installEventFilter(this);
    m_boxOfColumn.insert(column, box);
    // For the editable look-up boxes this signal also fires as text is typed, so each change
    // writes the column.
    connect(box, &QComboBox::currentTextChanged, this, [this, column](const QString &text) {
        if (!m_showing)
            writeColumn(column, text);
    });
    return box;
}

void EntryHeaderForm::buildNotePanel()
{
    const QSqlDatabase db = m_context->db();
    m_customerName = textBox(QStringLiteral("custname"));
    connect(m_customerName, &QLineEdit::editingFinished, this, &EntryHeaderForm::renameCustomer);
    // The customer chooser opens from the button beside the name.
    auto *nameRow = new QWidget(this);
    auto *nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(2);
    nameLayout->addWidget(m_customerName, 1);
    auto *chooser = new QToolButton(nameRow);
    chooser->setObjectName(QStringLiteral("SpeedButton11"));
    chooser->setText(QStringLiteral("…"));
    chooser->setToolTip(QStringLiteral("客户查找"));
    connect(chooser, &QToolButton::clicked, this, &EntryHeaderForm::customerChooserRequested);
    nameLayout->addWidget(chooser);
    // The name row spans three grid columns.
    place(m_notePanel, QStringLiteral("客户名称"), nameRow, 3);
    m_number = textBox(QStringLiteral("shdno"));
    place(m_notePanel, QStringLiteral("送货单号"), m_number);

    // The picker holds the date, and a read-only text box beside it shows it in the DateTexts
    // form; dateChanged keeps the two in step.
    m_datePicker = new QDateEdit(this);
    m_datePicker->setObjectName(QStringLiteral("kp"));
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateText = new QLineEdit(this);
    m_dateText->setObjectName(QStringLiteral("kpdate"));
    m_dateText->setReadOnly(true);
    // Only the text box 'kpdate' is in the Enter chain, so only it gets the filter.
    m_dateText->installEventFilter(this);
    connect(m_datePicker, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_dateText->setText(DateTexts::noteDate(d)); });
    auto *dates = new QWidget(this);
    auto *datesLayout = new QHBoxLayout(dates);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    datesLayout->addWidget(m_datePicker);
    datesLayout->addWidget(m_dateText);
    place(m_notePanel, QStringLiteral("送货日期"), dates);

    m_formatChoice = choiceBox(QStringLiteral("shdmc"), QStringLiteral("格式名称"), false);
    for (const ReportFormats::Row &r : ReportFormats::list(db, ReportFormats::deliveryNoteKind))
        m_formatChoice->addItem(r.name);
    place(m_notePanel, QStringLiteral("送货单名称"), m_formatChoice);
    m_priceLevelChoice = choiceBox(QStringLiteral("khjg"), QStringLiteral("客户价格"), false);
    // Empty level names are skipped, so the list has no blank entry.
    for (const QString &level : PriceLevels::names(db)) {
        if (!level.isEmpty())
            m_priceLevelChoice->addItem(level);
    }
    place(m_notePanel, QStringLiteral("客户价格"), m_priceLevelChoice);
    QComboBox *companyChoice = choiceBox(QStringLiteral("dymc"), QStringLiteral("公司名称"), false);
    companyChoice->addItems({QStringLiteral("公司名称1"), QStringLiteral("公司名称2")});
    place(m_notePanel, QStringLiteral("打印名称"), companyChoice);

    // The boxes fed by look-up lists; each label carries the name the firm's captions address.
    struct Lookup
    {
        const char *box;
        const char *column;
        const char *category;
        const char *labelName;
    };
    // Each entry gives the box name, bound column, look-up category and label name. The label text
    // is the column, and the category may differ from it (skfs reads 付款方式). kpfs has an empty
    // label name.
    for (const Lookup &lookup : {Lookup{"fhedit", "发货方式", "发货方式", "fhfs"}, Lookup{"shcp", "送货车牌", "送货车牌", "lshcp"},
                                 Lookup{"skfs", "收款方式", "付款方式", "lskfs"}, Lookup{"kpfs", "开票方式", "开票方式", ""},
                                 Lookup{"ywy", "业务员", "业务员", "lywy"}}) {
        const QString column = QString::fromUtf8(lookup.column);
        QComboBox *box = choiceBox(QString::fromUtf8(lookup.box), column, true);
        // Recorded so refreshLookups can refill this box from its category.
        m_lookupBoxes.append({box, QString::fromUtf8(lookup.category)});
        box->addItems(LookupLists::entries(db, QString::fromUtf8(lookup.category)));
        place(m_notePanel, column, box, 1, QString::fromUtf8(lookup.labelName));
    }
    // Bound to 订单号码 though its label reads 合同号.
    m_orderNumber = textBox(QStringLiteral("ddno"), QStringLiteral("订单号码"));
    place(m_notePanel, QStringLiteral("合同号"), m_orderNumber, 1, QStringLiteral("lddno"));

    auto *hidePrices = new QCheckBox(QStringLiteral("不打印单价、金额"), this);
    hidePrices->setObjectName(QStringLiteral("bdydj"));
    hidePrices->installEventFilter(this);
    // The check box is written as 1 or 0, and showCustomer reads any non-zero value as checked.
    m_boxOfColumn.insert(QStringLiteral("是否打印单价"), hidePrices);
    connect(hidePrices, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            writeColumn(QStringLiteral("是否打印单价"), on ? 1 : 0);
    });
    // Placed at the next free cell without advancing m_nextCell, since nothing is placed after it.
    const auto [row, col] = m_nextCell.value(m_notePanel);
    static_cast<QGridLayout *>(m_notePanel->layout())->addWidget(hidePrices, row, col, 1, 3);
}

void EntryHeaderForm::buildDetailsPanel()
{
    QFrame *details = m_detailsPanel;
    // Trace: custno at column 0, lxr at 2, lxdh at 4, sjedit at 6; shdz (span 3) would need 8+4
    // columns, so it opens row 1; cz follows; bz opens row 2.
    place(details, QStringLiteral("客户编号"), textBox(QStringLiteral("custno"), QStringLiteral("客户编号")));
    place(details, QStringLiteral("联系人"), textBox(QStringLiteral("lxr"), QStringLiteral("联系人")), 1, QStringLiteral("llxr"));
    place(details, QStringLiteral("联系电话"), textBox(QStringLiteral("lxdh"), QStringLiteral("联系电话")), 1, QStringLiteral("llxdh"));
    place(details, QStringLiteral("手机"), textBox(QStringLiteral("sjedit"), QStringLiteral("手机")), 1, QStringLiteral("lsj"));
    place(details, QStringLiteral("送货地址"), textBox(QStringLiteral("shdz"), QStringLiteral("送货地址")), 3, QStringLiteral("lshdz"));
    place(details, QStringLiteral("传真"), textBox(QStringLiteral("cz"), QStringLiteral("传真")));
    place(details, QStringLiteral("备注"), textBox(QStringLiteral("bz"), QStringLiteral("备注")), 3, QStringLiteral("lbz"));
}

void EntryHeaderForm::renameCustomer()
{
    // A new name goes through the customer tree's rename, so the working lines follow it.
    if (!m_customerName->isModified() || m_psid.isNull())
        return;
    // Cleared before the rename, so a repeated editingFinished does not rename twice.
    m_customerName->setModified(false);
    try {
        if (CustomerTree::rename(m_context->db(), m_psid.toInt(), m_customerName->text()))
            emit customerRenamed(m_psid, m_customerName->text().trimmed());
    } catch (const CoreError &e) {
        // Refused (another customer has the name): the box shows the name the customer keeps.
        MessageBoxes::warning(this, e.userMessage());
        m_customerName->setText(m_shownName);
    }
}

void EntryHeaderForm::showCustomer(const QVariant &psid, const QVariantMap &row)
{
    // The psid is set before the boxes change; m_showing stops their signals from writing during
    // the fill.
    m_psid = psid;
    m_showing = true;
    m_shownName = row.value(QStringLiteral("客户名称")).toString();
    m_customerName->setText(m_shownName);
    for (auto it = m_boxOfColumn.cbegin(); it != m_boxOfColumn.cend(); ++it) {
        // A column missing from the row gives an invalid QVariant, which shows as empty text.
        const QVariant value = row.value(it.key());
        if (auto *edit = qobject_cast<QLineEdit *>(it.value()))
            edit->setText(value.toString());
        else if (auto *box = qobject_cast<QComboBox *>(it.value()))
            // A fixed list shows nothing for an empty or unknown value rather than its first entry.
            box->isEditable() ? box->setCurrentText(value.toString()) : box->setCurrentIndex(box->findText(value.toString()));
        else if (auto *check = qobject_cast<QCheckBox *>(it.value()))
            check->setChecked(value.toInt() != 0);
    }
    m_showing = false;
    // Emitted after every show, even when the level is unchanged.
    emit priceLevelChanged(priceLevel());
}

void EntryHeaderForm::writeColumn(const QString &column, const QVariant &value)
{
    // Nothing is written during a show or when no customer is shown.
    if (m_showing || m_psid.isNull())
        return;
    try {
        EntryHeader::write(m_context->db(), m_psid, column, value);
    } catch (const CoreError &e) {
        // After a failed write the box keeps the typed text.
        MessageBoxes::critical(this, e.userMessage());
    }
    // The level is emitted after the write attempt, whether or not it succeeded.
    if (column == QStringLiteral("客户价格"))
        emit priceLevelChanged(priceLevel());
}

void EntryHeaderForm::refreshLookups()
{
    // The customer's own value stays in the box; only the offered list is new.
    const bool wasShowing = m_showing;
    // Raised so that clear, addItems and setCurrentText do not write the column; the earlier value
    // is restored in case a show is under way.
    m_showing = true;
    for (const auto &[box, category] : m_lookupBoxes) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(LookupLists::entries(m_context->db(), category));
        // Every look-up box is editable, so the old text comes back even when the new list lacks
        // it.
        box->setCurrentText(text);
    }
    m_showing = wasShowing;
}

void EntryHeaderForm::setDetailsShown(bool shown)
{
    m_detailsPanel->setVisible(shown);
}

QString EntryHeaderForm::priceLevel() const
{
    return m_priceLevelChoice->currentText();
}

QString EntryHeaderForm::formatName() const
{
    return m_formatChoice->currentText();
}

QString EntryHeaderForm::shownNumber() const
{
    return m_number->text();
}

QDate EntryHeaderForm::noteDate() const
{
    return m_datePicker->date();
}

void EntryHeaderForm::setDate(const QDate &date)
{
    m_datePicker->setDate(date);
    m_dateText->setText(DateTexts::noteDate(date));
}

void EntryHeaderForm::refreshNumber()
{
    try {
        // No next number leaves the box as it was.
        if (const auto shown = NoteNumber::nextShown(m_context->db())) {
            m_number->setText(shown->number);
            if (!shown->highestToday.isNull())
                m_orderNumber->setText(shown->highestToday.toString());
        }
        // The number box is read-only unless numbers are typed by hand.
        m_number->setReadOnly(!NoteNumber::typedByHand(m_context->db()));
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
    }
}

void EntryHeaderForm::numberUsed(bool clearNumber)
{
    if (clearNumber)
        m_number->clear();
    else if (!NoteNumber::typedByHand(m_context->db()))
        refreshNumber();
}

bool EntryHeaderForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Boxes of a hidden customer panel are passed over, so Enter never stops.
            QString next = m_enterChain.value(watched->objectName());
            // The step limit stops a cycle in the chain from looping forever. With kpan hidden:
            // custname leads to lxr, then shdz, lxdh, sjedit and bz, all hidden, and finally
            // bdydj.
            for (int step = 0; !next.isEmpty() && step < m_enterChain.size(); ++step) {
                auto *target = findChild<QWidget *>(next);
                // isVisibleTo(this) only asks whether the box would show with this form, so hidden
                // panels are skipped even while the form is off screen.
                if (target && target->isVisibleTo(this)) {
                    target->setFocus(Qt::TabFocusReason);
                    // Returning true consumes the key, so the box never sees Enter.
                    return true;
                }
                next = m_enterChain.value(next);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
