/*
 * Edits the single settings row. Each bound widget is registered in m_bound under its column name,
 * and user changes go through edited into m_pending, except while m_loading is set during load.
 * save writes only the pending columns through AppContext::saveSettings, and write removes each
 * column it stored from m_pending. The hand-typed numbering switch is written as soon as it
 * changes, while the counter, the logo picture and system initialisation each have their own path.
 * closeEvent asks to save both the pending settings and the LookupListsPanel, and keeps the page
 * open if either write fails.
 */
#include "ui/masterdata/XhdwForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/Numbering.h"
#include "core/common/Rights.h"
#include "core/common/SettingsRow.h"
#include "core/maintenance/SystemInitialisation.h"
#include "core/masterdata/CompanyLogo.h"
#include "ui/masterdata/LookupListsPanel.h"
#include "ui/widgets/MessageBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The column names used outside the generic binding: the hand-typed numbering switch, the logo
// picture and the numbering rule.
const QString typedByHandColumn = QStringLiteral("是否生成单号");
const QString logoColumn = QStringLiteral("公司图标");
const QString ruleColumn = QStringLiteral("月天格式");

// Creates a button whose object name is taken from the given Latin-1 name.
QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// load runs last, after every widget has been bound in m_bound, so each of them receives its
// stored value without adding to m_pending.
XhdwForm::XhdwForm(AppContext *context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("xhdwform"));
    setWindowTitle(QStringLiteral("系统设置"));

    auto *firm = new QGroupBox(QStringLiteral("公司资料"), this);
    buildFirmGroup(firm);
    auto *note = new QGroupBox(QStringLiteral("送货单设置"), this);
    buildNoteGroup(note);

    auto *counter = new QGroupBox(QStringLiteral("送货单号"), this);
    auto *counterLayout = new QGridLayout(counter);
    counterLayout->addWidget(new QLabel(QStringLiteral("输入最大送货单号(后4位)"), counter), 0, 0);
    m_counter = new QLineEdit(counter);
    m_counter->setObjectName(QStringLiteral("eno"));
    counterLayout->addWidget(m_counter, 0, 1);
    // Both the button and Return in the box store the counter straight away, without going through
    // m_pending.
    QPushButton *setCounterButton = pushButton(counter, "Button1", QStringLiteral("修改"));
    connect(setCounterButton, &QPushButton::clicked, this, &XhdwForm::setCounter);
    connect(m_counter, &QLineEdit::returnPressed, this, &XhdwForm::setCounter);
    counterLayout->addWidget(setCounterButton, 0, 2);
    auto *counterNote = new QLabel(QStringLiteral("(说明：如因电脑日期不对引起单号重复，\n      可以在此进行修改，具体可咨询客服。)"), counter);
    counterNote->setStyleSheet(QStringLiteral("color: #555;"));
    counterLayout->addWidget(counterNote, 1, 0, 1, 3);

    auto *lookups = new QGroupBox(QStringLiteral("选择资料设置"), this);
    auto *lookupsLayout = new QVBoxLayout(lookups);
    m_lookups = new LookupListsPanel(context, lookups);
    lookupsLayout->addWidget(m_lookups);

    QPushButton *saveButton = pushButton(this, "BitBtn2", QStringLiteral("保存&T"));
    // save returns true even when nothing is pending, so the confirmation also appears when there
    // was nothing to write.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            MessageBoxes::information(this, QStringLiteral("资料已经保存!"));
    });
    QPushButton *initialiseButton = pushButton(this, "BitBtn12", QStringLiteral("系统初始化"));
    initialiseButton->setStyleSheet(QStringLiteral("color: #c62828;"));
    connect(initialiseButton, &QPushButton::clicked, this, &XhdwForm::initialise);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addStretch(1);
    buttons->addWidget(initialiseButton);

    auto *left = new QVBoxLayout;
    left->addWidget(firm);
    left->addStretch(1);
    auto *middle = new QVBoxLayout;
    middle->addWidget(note);
    middle->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(counter);
    right->addWidget(lookups, 1);
    right->addLayout(buttons);
    // The three columns share the width in the ratio 4:4:5.
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 4);
    layout->addLayout(middle, 4);
    layout->addLayout(right, 5);

    load();
}

// textEdited fires only for typing and not for setText, so filling the box in load marks nothing
// as pending.
QLineEdit *XhdwForm::lineEdit(const char *name, const QString &column)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    m_bound.insert(column, edit);
    connect(edit, &QLineEdit::textEdited, this, [this, column](const QString &text) { edited(column, text); });
    return edit;
}

// toggled also fires when load calls setChecked. That case is stopped by m_loading inside edited.
// The column receives 1 or 0.
QCheckBox *XhdwForm::checkBox(const char *name, const QString &caption, const QString &column)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    m_bound.insert(column, box);
    connect(box, &QCheckBox::toggled, this, [this, column](bool on) { edited(column, on ? 1 : 0); });
    return box;
}

// Each field call adds one row: a right-aligned label in column 0 and the edit spanning columns 1
// and 2. The logo row and its buttons follow the ten text fields.
void XhdwForm::buildFirmGroup(QGroupBox *group)
{
    auto *grid = new QGridLayout(group);
    int row = 0;
    const auto field = [&](const char *name, const QString &label, const QString &column) {
        grid->addWidget(new QLabel(label, group), row, 0, Qt::AlignRight);
        grid->addWidget(lineEdit(name, column), row, 1, 1, 2);
        ++row;
    };
    field("DBEdit1", QStringLiteral("公司名称1："), QStringLiteral("中文名称"));
    field("DBEdit13", QStringLiteral("公司名称2："), QStringLiteral("中文简称"));
    field("DBEdit4", QStringLiteral("地址："), QStringLiteral("公司地址"));
    field("DBEdit5", QStringLiteral("电话："), QStringLiteral("公司电话"));
    field("DBEdit6", QStringLiteral("传真："), QStringLiteral("公司传真"));
    field("DBEdit7", QStringLiteral("网址："), QStringLiteral("公司网址"));
    field("DBEdit8", QStringLiteral("邮箱："), QStringLiteral("公司邮箱"));
    field("DBEdit9", QStringLiteral("手机："), QStringLiteral("手机"));
    field("DBEdit11", QStringLiteral("联系人："), QStringLiteral("联系人"));
    field("DBEdit12", QStringLiteral("QQ："), QStringLiteral("qq"));

    grid->addWidget(new QLabel(QStringLiteral("标志："), group), row, 0, Qt::AlignRight | Qt::AlignTop);
    m_logo = new QLabel(group);
    m_logo->setObjectName(QStringLiteral("gsbz"));
    m_logo->setFixedSize(240, 120);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(m_logo, row++, 1, 1, 2, Qt::AlignLeft);
    auto *logoButtons = new QHBoxLayout;
    QPushButton *add = pushButton(group, "BitBtn5", QStringLiteral("加入标志"));
    connect(add, &QPushButton::clicked, this, &XhdwForm::addLogo);
    logoButtons->addWidget(add);
    QPushButton *remove = pushButton(group, "BitBtn7", QStringLiteral("删除标志"));
    connect(remove, &QPushButton::clicked, this, &XhdwForm::removeLogo);
    logoButtons->addWidget(remove);
    logoButtons->addWidget(checkBox("DBCheckBox3", QStringLiteral("打印标志"), QStringLiteral("是否打印标志")));
    logoButtons->addStretch(1);
    grid->addLayout(logoButtons, row, 1, 1, 2);
    grid->setColumnStretch(1, 1);
}

// The four rules become radio buttons with ids 0 to 3 in a two-by-two grid (row i / 2, column i %
// 2, so id 3 sits in row 1, column 1), and the custom prefix goes in row 2.
void XhdwForm::buildNoteGroup(QGroupBox *group)
{
    auto *layout = new QVBoxLayout(group);

    m_rule = new QGroupBox(QStringLiteral("送货单号生成规则 "), group);
    m_rule->setObjectName(QStringLiteral("dhgz"));
    auto *ruleLayout = new QGridLayout(m_rule);
    m_ruleButtons = new QButtonGroup(this);
    const QStringList rules = {Numbering::monthly, Numbering::daily, Numbering::customPrefix, Numbering::monthlyRunning};
    for (int i = 0; i < rules.size(); ++i) {
        auto *option = new QRadioButton(rules.at(i), m_rule);
        m_ruleButtons->addButton(option, i);
        ruleLayout->addWidget(option, i / 2, i % 2);
    }
    // buttonToggled fires for the button being unchecked as well as the one being checked. Only
    // the checked button records its caption, so 月天格式 holds the button text that load later
    // matches.
    connect(m_ruleButtons, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *option, bool on) {
        if (on)
            edited(ruleColumn, option->text());
    });
    m_customPrefix = lineEdit("zdgs", QStringLiteral("自定格式"));
    m_customPrefix->setPlaceholderText(QStringLiteral("自定前缀"));
    ruleLayout->addWidget(new QLabel(QStringLiteral("自定前缀："), m_rule), 2, 0, Qt::AlignRight);
    ruleLayout->addWidget(m_customPrefix, 2, 1);
    layout->addWidget(m_rule);

    m_typedByHand = new QCheckBox(QStringLiteral("手工输入送货单号 (下次登录生效)"), group);
    m_typedByHand->setObjectName(QStringLiteral("DBCheckBox10"));
    m_bound.insert(typedByHandColumn, m_typedByHand);
    // The switch is written at once, so the entry page's number box follows it straight away.
    connect(m_typedByHand, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading)
            return;
        edited(typedByHandColumn, on ? 1 : 0);
        if (write(m_pending))
            showNumberingEnabled(on);
    });
    layout->addWidget(m_typedByHand);

    auto *decimals = new QHBoxLayout;
    decimals->addWidget(new QLabel(QStringLiteral("送货单单价显示"), group));
    auto *places = new QSpinBox(group);
    places->setObjectName(QStringLiteral("xsw"));
    // The unit price shows between 0 and 8 decimals.
    places->setRange(0, 8);
    m_bound.insert(QStringLiteral("小数位数"), places);
    connect(places, &QSpinBox::valueChanged, this, [this](int value) { edited(QStringLiteral("小数位数"), value); });
    decimals->addWidget(places);
    decimals->addWidget(new QLabel(QStringLiteral("位小数"), group));
    decimals->addStretch(1);
    layout->addLayout(decimals);

    auto *names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("开单人"), group), 0, 0);
    names->addWidget(lineEdit("kdr", QStringLiteral("开单人")), 0, 1);
    names->addWidget(new QLabel(QStringLiteral("送货人"), group), 0, 2);
    names->addWidget(lineEdit("shry", QStringLiteral("送货人")), 0, 3);
    layout->addLayout(names);

    // QPlainTextEdit::textChanged fires for setPlainText too. During load that signal is ignored
    // by edited.
    const auto remark = [&](const char *name, const QString &label, const QString &column) {
        layout->addWidget(new QLabel(label, group));
        auto *text = new QPlainTextEdit(group);
        text->setObjectName(QLatin1String(name));
        text->setFixedHeight(52);
        m_bound.insert(column, text);
        connect(text, &QPlainTextEdit::textChanged, this, [this, text, column] { edited(column, text->toPlainText()); });
        layout->addWidget(text);
    };
    remark("shdbz", QStringLiteral("送货单备注"), QStringLiteral("送货单备注"));
    remark("dzdbz", QStringLiteral("对账单备注"), QStringLiteral("对账单备注"));

    layout->addWidget(checkBox("DBCheckBox5", QStringLiteral("是否自动清除客户送货产品清单"), QStringLiteral("是否删除")));
    layout->addWidget(checkBox("DBCheckBox2", QStringLiteral("登录用户名为开单人"), QStringLiteral("打印用户名")));
    layout->addWidget(checkBox("DBCheckBox4", QStringLiteral("开单员不显示产品成本进价"), QStringLiteral("不显示单价")));
    layout->addWidget(checkBox("DBCheckBox6", QStringLiteral("自动追加产品资料"), QStringLiteral("是否追加")));
    layout->addWidget(checkBox("DBCheckBox8", QStringLiteral("主画面显示客户详细资料"), QStringLiteral("是否显示客户")));
    layout->addWidget(checkBox("DBCheckBox12", QStringLiteral("只打印有数量产品"), QStringLiteral("有数量")));

    // The work log's pruning at start-up; without these the firm could not set it at all.
    auto *log = new QHBoxLayout;
    log->addWidget(checkBox("qcrz", QStringLiteral("自动清除操作日志，保留"), QStringLiteral("清除日志")));
    auto *days = new QSpinBox(group);
    days->setObjectName(QStringLiteral("blts"));
    // Up to 36500 days of the log can be kept.
    days->setRange(0, 36500);
    m_bound.insert(QStringLiteral("保留天数"), days);
    connect(days, &QSpinBox::valueChanged, this, [this](int value) { edited(QStringLiteral("保留天数"), value); });
    log->addWidget(days);
    log->addWidget(new QLabel(QStringLiteral("天"), group));
    log->addStretch(1);
    layout->addLayout(log);
}

// Fills each bound widget by its type from the settings row. Check boxes go through flag rather
// than the raw value.
void XhdwForm::load()
{
    const SettingsRow settings = SettingsRow::load(m_context->db());
    m_loading = true;
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it) {
        const QVariant value = settings.value(it.key());
        if (auto *edit = qobject_cast<QLineEdit *>(it.value()))
            edit->setText(value.toString());
        else if (auto *text = qobject_cast<QPlainTextEdit *>(it.value()))
            text->setPlainText(value.toString());
        else if (auto *check = qobject_cast<QCheckBox *>(it.value()))
            check->setChecked(settings.flag(it.key()));
        else if (auto *spin = qobject_cast<QSpinBox *>(it.value()))
            spin->setValue(value.toInt());
    }
    const QString rule = settings.text(ruleColumn);
    // The rule button whose caption equals the stored text is checked. A stored rule that matches
    // no caption checks nothing here.
    for (QAbstractButton *option : m_ruleButtons->buttons()) {
        if (option->text() == rule)
            option->setChecked(true);
    }
    showLogo(settings.value(logoColumn).toByteArray());
    showNumberingEnabled(settings.flag(typedByHandColumn));
    // m_loading has stopped edited from recording anything during this run. Clearing m_pending
    // also drops any edits left from before, so the page matches the row.
    m_pending.clear();
    m_loading = false;
}

void XhdwForm::edited(const QString &column, const QVariant &value)
{
    // Later edits of the same column replace earlier ones, so only the last value is written.
    if (!m_loading)
        m_pending.insert(column, value);
}

// An empty or unreadable picture gives a null pixmap, which shows the placeholder text instead.
// Otherwise the logo is scaled into the 240 by 120 frame, keeping its aspect ratio.
void XhdwForm::showLogo(const QByteArray &picture)
{
    QPixmap logo;
    logo.loadFromData(picture);
    m_logo->setPixmap(logo.isNull() ? QPixmap() : logo.scaled(m_logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_logo->setText(logo.isNull() ? QStringLiteral("（无标志）") : QString());
}

void XhdwForm::showNumberingEnabled(bool typedByHand)
{
    // Hand-typed numbers make the rule and prefix meaningless, so those widgets are disabled while
    // the switch is on.
    m_rule->setEnabled(!typedByHand);
    m_customPrefix->setEnabled(!typedByHand);
}

// values is a copy, so removing its keys from m_pending while looping over it leaves the loop's
// own map untouched. On a CoreError the message is shown, false is returned and m_pending is left
// as it was.
bool XhdwForm::write(QVariantMap values)
{
    try {
        m_context->saveSettings(values);
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
        return false;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_pending.remove(it.key());
    return true;
}

bool XhdwForm::save()
{
    // With nothing pending this returns true without touching the database.
    return m_pending.isEmpty() || write(m_pending);
}

void XhdwForm::addLogo()
{
    // The m_choosePicture hook, when it is set, replaces the file dialog. An empty path from
    // either one means cancelled.
    const QString file = m_choosePicture
        ? m_choosePicture()
        : QFileDialog::getOpenFileName(this, QStringLiteral("选择标志图片"), QString(),
                                       QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif);;所有文件 (*)"));
    if (file.isEmpty())
        return;
    try {
        // The picture only becomes pending here and is stored on the next save. A file that
        // CompanyLogo rejects shows a warning and records nothing.
        const QByteArray logo = CompanyLogo::fromFile(file);
        edited(logoColumn, logo);
        showLogo(logo);
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
    }
}

void XhdwForm::removeLogo()
{
    // A null QVariant that still carries the QByteArray type is recorded as the new logo, and the
    // frame shows the placeholder.
    edited(logoColumn, QVariant(QMetaType(QMetaType::QByteArray)));
    showLogo({});
}

void XhdwForm::setCounter()
{
    try {
        // The counter text is stored at once by Numbering::setLastUsed. On failure the warning is
        // shown, and neither the signal nor the confirmation follows.
        Numbering::setLastUsed(m_context->db(), m_counter->text());
    } catch (const CoreError &e) {
        MessageBoxes::warning(this, e.userMessage());
        return;
    }
    // The entry page shows the number the counter now gives.
    emit m_context->settingsChanged();
    MessageBoxes::information(this, QStringLiteral("送货单号已修改!"));
}

void XhdwForm::initialise()
{
    // The right check comes before the confirmation. A refusal text, when present, is shown under
    // the rights caption.
    if (const auto refusal = Rights::refusal(Rights::Action::OpenSystemSettings, m_context->userRight())) {
        MessageBoxes::warning(this, *refusal, Rights::refusalCaption());
        return;
    }
    if (!MessageBoxes::warningQuestion(this, QStringLiteral("您是否确定要进行系统初始化操作，初始化后资料将被清除?")))
        return;
    QString copy;
    try {
        // run returns the path of the copy taken before the data was cleared. On failure nothing
        // is logged or signalled.
        copy = SystemInitialisation::run(m_context->db(), m_context->programFolder());
    } catch (const CoreError &e) {
        MessageBoxes::critical(this, e.userMessage());
        return;
    }
    m_context->log(QStringLiteral("系统设置-系统初始化"));
    // databaseReplaced lets open pages re-read their lists, as SpForm does when it has no pending
    // edits.
    emit m_context->databaseReplaced();
    MessageBoxes::information(this, QStringLiteral("系统已初始化！\n初始化前的资料已备份到：\n%1").arg(QDir::toNativeSeparators(copy)));
}

void XhdwForm::closeEvent(QCloseEvent *event)
{
    // Asks only when settings or lookup lists have unsaved changes. Answering no accepts the
    // close, and those changes are lost.
    if (!m_pending.isEmpty() || m_lookups->isDirty()) {
        if (MessageBoxes::question(this, QStringLiteral("您修改了这笔记录,要保存吗?"))) {
            // What could not be written stays on the open page (the failure was told).
            const bool settingsWritten = save();
            // Both writes are attempted, even when the first one fails. The lookup lists are saved
            // only if they are dirty.
            const bool listsWritten = !m_lookups->isDirty() || m_lookups->save();
            if (!settingsWritten || !listsWritten) {
                // Ignoring the event keeps the page open with the unwritten changes still in
                // place.
                event->ignore();
                return;
            }
        }
    }
    event->accept();
}
