/*
 * A dialog over the report formats stored in the database, with two modes. setPrintMode hides the
 * editing buttons and lists only delivery-note formats, and the caller acts on printRequested and
 * previewRequested; setDesignMode shows those buttons and lists every kind. The selected format is
 * the list's current item, whose UserRole holds its row id (read by currentId). REdit holds the
 * chosen format's name, which formatName and setDefault use. File dialogs and the designer are
 * called through replaceable std::function members that the constructor gives defaults. Each
 * action shows a CoreError in a message box and returns; successful edits write a log line and
 * call reloadList.
 */
#include "ui/report/SprnForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/PrintOptions.h"
#include "core/common/SettingsRow.h"
#include "report/ReportFormats.h"
#include "report/template/TemplateXml.h"
#include "ui/report/PrintSettingsDialog.h"
#include "ui/report/ReportDesigner.h"
#include "ui/widgets/MessageBoxes.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SprnForm::SprnForm(AppContext *context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("SprnForm"));
    setWindowTitle(QStringLiteral("报表格式"));
    // Turning autoDefault off keeps Enter from pressing whichever button has the focus.
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_formatList = new QListWidget(this);
    m_formatList->setObjectName(QStringLiteral("rlist"));
    m_formatNameEdit = new QLineEdit(this);
    m_formatNameEdit->setObjectName(QStringLiteral("REdit"));
    m_newNameEdit = new QLineEdit(this);
    m_newNameEdit->setObjectName(QStringLiteral("rmc"));
    m_originLabel = new QLabel(this);
    m_originLabel->setObjectName(QStringLiteral("ptype"));
    m_originLabel->hide();
    m_printButton = button(QStringLiteral("prnbtn"), QStringLiteral("打印 &P"));
    m_previewButton = button(QStringLiteral("VBTN"), QStringLiteral("预览 &V"));
    m_addButton = button(QStringLiteral("addbtn"), QStringLiteral("加入 &T"));
    m_designButton = button(QStringLiteral("setbtn"), QStringLiteral("报表设计&S"));
    m_deleteButton = button(QStringLiteral("delbtn"), QStringLiteral("删除 &D"));
    m_copyButton = button(QStringLiteral("copybtn"), QStringLiteral("复制为新格式"));
    m_exportButton = button(QStringLiteral("expbtn"), QStringLiteral("导出到文件"));
    m_printSettingsButton = button(QStringLiteral("prnsetbtn"), QStringLiteral("打印设置"));
    QPushButton *makeDefault = button(QStringLiteral("BitBtn1"), QStringLiteral("设为默认打印"));
    QPushButton *close = button(QStringLiteral("BitBtn2"), QStringLiteral("关闭 &X"));
    m_directPrintBox = new QCheckBox(QStringLiteral("直接打印"), this);
    m_directPrintBox->setObjectName(QStringLiteral("zjdy"));
    m_logoLabel = new QLabel(this);
    m_logoLabel->setObjectName(QStringLiteral("spbz"));
    m_logoLabel->setFixedSize(96, 64);
    m_logoLabel->setAlignment(Qt::AlignCenter);
    // The \r in the text is turned into \n at run time, which breaks the note into two lines.
    auto *note = new QLabel(QStringLiteral("如以上送货单格式不能满足您使用，\r我们可以按您的要求和格式免费订制。")
                                .replace(u'\r', u'\n'),
                            this);
    note->setStyleSheet(QStringLiteral("color: #1f5fa8;"));

    // REdit follows the current item. A null item, as when the list is cleared, leaves whatever
    // REdit holds.
    connect(m_formatList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item && !item->text().isNull())
            m_formatNameEdit->setText(item->text());
    });
    // A click on the item that is already current does not change the current item, so this
    // handler also copies its name.
    connect(m_formatList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { m_formatNameEdit->setText(item->text()); });
    connect(m_printButton, &QPushButton::clicked, this, &SprnForm::printRequested);
    connect(m_previewButton, &QPushButton::clicked, this, &SprnForm::previewRequested);
    connect(m_addButton, &QPushButton::clicked, this, &SprnForm::addFromFile);
    connect(m_copyButton, &QPushButton::clicked, this, &SprnForm::copySelected);
    connect(m_exportButton, &QPushButton::clicked, this, &SprnForm::exportSelected);
    connect(m_designButton, &QPushButton::clicked, this, &SprnForm::openDesigner);
    connect(m_deleteButton, &QPushButton::clicked, this, &SprnForm::deleteSelected);
    connect(m_printSettingsButton, &QPushButton::clicked, this, &SprnForm::openPrintSettings);
    connect(makeDefault, &QPushButton::clicked, this, &SprnForm::setDefault);
    connect(close, &QPushButton::clicked, this, [this] {
        m_context->log(QStringLiteral("报表打印或设置-关闭"));
        reject();
    });
    // The option is written to the database at once. settingsChanged is emitted only when that
    // write did not throw.
    connect(m_directPrintBox, &QCheckBox::toggled, this, [this](bool on) {
        try {
            PrintOptions::setDirectPrint(m_context->db(), on);
        } catch (const CoreError &error) {
            MessageBoxes::warning(this, error.userMessage());
            return;
        }
        emit m_context->settingsChanged();
    });

    // Default choosers and opener; the setters in the header replace them.
    m_openChooser = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("选择报表格式文件"), QString(),
                                            QStringLiteral("报表格式 (*.xml *.fr3);;所有文件 (*)"));
    };
    m_saveChooser = [this] {
        // The suggested file name is REdit's text plus ".xml", so a format named "A" is offered as
        // "A.xml".
        return QFileDialog::getSaveFileName(this, QStringLiteral("导出报表格式"), m_formatNameEdit->text() + QStringLiteral(".xml"),
                                            QStringLiteral("报表格式 (*.xml)"));
    };
    // The designer runs modally on the row with this id, so openDesigner reloads the list only
    // after the designer closes.
    m_designerOpener = [this](qint64 id) {
        ReportDesigner designer(m_context, id, this);
        designer.exec();
    };

    auto *side = new QGridLayout;
    side->addWidget(new QLabel(QStringLiteral("报表格式："), this), 0, 0);
    side->addWidget(m_formatNameEdit, 0, 1);
    side->addWidget(new QLabel(QStringLiteral("报表名称："), this), 1, 0);
    side->addWidget(m_newNameEdit, 1, 1);
    // Rows 0 and 1 hold the two labelled edits. Each button, the check box and the logo then take
    // one row of their own, spanning both columns.
    int row = 2;
    for (QPushButton *b : {m_printButton, m_previewButton, m_addButton, m_copyButton, m_exportButton, m_designButton, m_printSettingsButton, m_deleteButton, makeDefault, close})
        side->addWidget(b, row++, 0, 1, 2);
    side->addWidget(m_directPrintBox, row++, 0, 1, 2);
    side->addWidget(m_logoLabel, row++, 0, 1, 2, Qt::AlignCenter);
    // The stretch row after the last widget pushes everything above it to the top.
    side->setRowStretch(row, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_formatList, 1);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(note);
    resize(560, 460);

    // The company settings are loaded first, and then the window starts in design mode with
    // formats of every kind listed.
    loadCompanyRow();
    setDesignMode();
}

void SprnForm::loadCompanyRow()
{
    const SettingsRow settings = SettingsRow::load(m_context->db());
    // Blocked so that setting the box from the database does not fire toggled, which would write
    // the same option straight back.
    const QSignalBlocker block(m_directPrintBox);
    m_directPrintBox->setChecked(settings.flag(QStringLiteral("直接打印")));
    QPixmap logo;
    // Empty or unreadable image bytes leave a null pixmap, and the label is then cleared.
    logo.loadFromData(settings.value(QStringLiteral("公司图标")).toByteArray());
    m_logoLabel->setPixmap(logo.isNull() ? QPixmap() : logo.scaled(m_logoLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void SprnForm::setPrintMode(const QString &origin, const QString &formatName)
{
    // The mode is set before reloadList, because reloadList reads m_deliveryOnly to filter on the
    // delivery-note kind.
    m_deliveryOnly = true;
    m_originLabel->setText(origin);
    for (QPushButton *b : {m_addButton, m_deleteButton, m_designButton, m_copyButton, m_exportButton, m_printSettingsButton})
        b->hide();
    m_printButton->show();
    m_previewButton->show();
    m_newNameEdit->setEnabled(false);
    reloadList();
    // The list's current row is the chosen format, so focusing the list does not replace it.
    {
        // Blocked so that currentItemChanged does not overwrite REdit; the name is set explicitly
        // just below.
        const QSignalBlocker block(m_formatList);
        const QList<QListWidgetItem *> matches = m_formatList->findItems(formatName, Qt::MatchExactly);
        // A name that is not found clears the current item, so currentId returns 0.
        m_formatList->setCurrentItem(matches.isEmpty() ? nullptr : matches.first());
    }
    m_formatNameEdit->setText(formatName);
    // A name that is not in the list (a format deleted since) stays as it is: focused, the list
    // would put its first format in its place, and the note would go out on a format nobody chose.
    if (m_formatList->currentItem() == nullptr)
        m_formatNameEdit->setFocus();
}

void SprnForm::setDesignMode()
{
    m_deliveryOnly = false;
    for (QPushButton *b : {m_addButton, m_deleteButton, m_designButton, m_copyButton, m_exportButton, m_printSettingsButton})
        b->show();
    m_printButton->hide();
    m_previewButton->hide();
    m_newNameEdit->setEnabled(true);
    reloadList();
}

QString SprnForm::formatName() const
{
    return m_formatNameEdit->text();
}

QString SprnForm::origin() const
{
    return m_originLabel->text();
}

void SprnForm::reloadList()
{
    // The id is saved before the list is cleared and used to restore the selection. If the id is
    // no longer listed, for example after a delete, no item is current afterwards. The blocker
    // stops currentItemChanged firing on clear, so REdit keeps its text across the reload.
    const qint64 keep = currentId();
    const QSignalBlocker block(m_formatList);
    m_formatList->clear();
    const QList<ReportFormats::Row> rows =
        ReportFormats::list(m_context->db(), m_deliveryOnly ? ReportFormats::deliveryNoteKind : QString());
    for (const ReportFormats::Row &row : rows) {
        auto *item = new QListWidgetItem(row.name, m_formatList);
        item->setData(Qt::UserRole, row.id);
        if (row.id == keep)
            m_formatList->setCurrentItem(item);
    }
}

qint64 SprnForm::currentId() const
{
    const QListWidgetItem *item = m_formatList->currentItem();
    // 0 stands for "nothing selected", and every caller checks for it before acting.
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void SprnForm::addFromFile()
{
    // The name is checked before any file dialog opens, so an empty name never leads to a file
    // being chosen.
    const QString name = m_newNameEdit->text().trimmed();
    if (name.isEmpty()) {
        MessageBoxes::warning(this, QStringLiteral("请先输入报表名称！"));
        m_newNameEdit->setFocus();
        return;
    }
    const QString path = m_openChooser();
    if (path.isEmpty())
        return;
    try {
        // Only a template we can read goes into the table, stored as we write it.
        const QByteArray xml = TemplateXml::write(TemplateXml::readFile(path));
        // Formats added from a file always get the delivery-note kind.
        ReportFormats::add(m_context->db(), name, ReportFormats::deliveryNoteKind, xml);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return;
    }
    m_context->log(QStringLiteral("报表设置-加入报表"));
    // On success the new-name field is emptied, the list is reloaded, and the new name is put into
    // REdit.
    m_newNameEdit->clear();
    reloadList();
    m_formatNameEdit->setText(name);
}

void SprnForm::copySelected()
{
    const qint64 id = currentId();
    const QString name = m_newNameEdit->text().trimmed();
    // A selected format is checked first, and only then the new name.
    if (!id) {
        MessageBoxes::warning(this, QStringLiteral("请先选择一个报表格式！"));
        return;
    }
    if (name.isEmpty()) {
        MessageBoxes::warning(this, QStringLiteral("请先输入报表名称！"));
        m_newNameEdit->setFocus();
        return;
    }
    try {
        ReportFormats::copy(m_context->db(), id, name);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return;
    }
    m_context->log(QStringLiteral("报表设置-复制报表"));
    m_newNameEdit->clear();
    reloadList();
    m_formatNameEdit->setText(name);
}

void SprnForm::exportSelected()
{
    const qint64 id = currentId();
    if (!id) {
        MessageBoxes::warning(this, QStringLiteral("请先选择一个报表格式！"));
        return;
    }
    // The stored template bytes. Empty bytes are refused before any save dialog is shown.
    const QByteArray xml = ReportFormats::templateOf(m_context->db(), id);
    if (xml.isEmpty()) {
        MessageBoxes::warning(this, QStringLiteral("这个报表格式没有内容。"));
        return;
    }
    const QString path = m_saveChooser();
    if (path.isEmpty())
        return;
    QFile file(path);
    // A failed open and a short write are treated alike: the path is named in a warning, and
    // nothing is logged.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size()) {
        MessageBoxes::warning(this, QStringLiteral("无法写入文件 %1。").arg(path));
        return;
    }
    m_context->log(QStringLiteral("报表设置-导出报表"));
}

void SprnForm::deleteSelected()
{
    m_context->log(QStringLiteral("报表设置-删除报表"));
    const qint64 id = currentId();
    if (!id)
        return;
    // Nothing is removed unless the user confirms.
    if (!MessageBoxes::question(this, QStringLiteral("您确定要删除这个报表格式吗?"), QStringLiteral("提示信息")))
        return;
    try {
        ReportFormats::remove(m_context->db(), id);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }
    // The list is reloaded even when the remove threw, so it shows whatever the table now holds.
    reloadList();
}

void SprnForm::setDefault()
{
    try {
        // The default is stored by the text in REdit, not by the list's current id.
        PrintOptions::setDefaultFormat(m_context->db(), m_formatNameEdit->text());
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return;
    }
    emit m_context->settingsChanged();
}

void SprnForm::openDesigner()
{
    const qint64 id = currentId();
    if (!id) {
        MessageBoxes::warning(this, QStringLiteral("请先选择一个报表格式！"));
        return;
    }
    // The list is reloaded afterwards, so it reflects whatever the designer changed.
    m_designerOpener(id);
    reloadList();
}

void SprnForm::openPrintSettings()
{
    const qint64 id = currentId();
    if (!id) {
        MessageBoxes::warning(this, QStringLiteral("请先选择一个报表格式！"));
        return;
    }
    // currentItem cannot be null here, because a nonzero id comes from it.
    PrintSettingsDialog dialog(m_context, id, m_formatList->currentItem()->text(), this);
    dialog.exec();
}

void SprnForm::done(int result)
{
    // QDialog::done runs for accept, for reject and for closing the window, so closed follows
    // every way out, after the base class has finished.
    QDialog::done(result);
    emit closed();
}
