#include "ui/report/SprnForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/SettingsRow.h"
#include "core/db/Sql.h"
#include "report/ReportFormats.h"
#include "report/template/TemplateXml.h"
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
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("rlist"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("REdit"));
    m_newName = new QLineEdit(this);
    m_newName->setObjectName(QStringLiteral("rmc"));
    m_origin = new QLabel(this);
    m_origin->setObjectName(QStringLiteral("ptype"));
    m_origin->hide();
    m_print = button(QStringLiteral("prnbtn"), QStringLiteral("打印 &P"));
    m_preview = button(QStringLiteral("VBTN"), QStringLiteral("预览 &V"));
    m_add = button(QStringLiteral("addbtn"), QStringLiteral("加入 &T"));
    m_design = button(QStringLiteral("setbtn"), QStringLiteral("报表设计&S"));
    m_delete = button(QStringLiteral("delbtn"), QStringLiteral("删除 &D"));
    m_copy = button(QStringLiteral("copybtn"), QStringLiteral("复制为新格式"));
    m_export = button(QStringLiteral("expbtn"), QStringLiteral("导出到文件"));
    QPushButton *makeDefault = button(QStringLiteral("BitBtn1"), QStringLiteral("设为默认打印"));
    QPushButton *close = button(QStringLiteral("BitBtn2"), QStringLiteral("关闭 &X"));
    m_direct = new QCheckBox(QStringLiteral("直接打印"), this);
    m_direct->setObjectName(QStringLiteral("zjdy"));
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("spbz"));
    m_logo->setFixedSize(96, 64);
    m_logo->setAlignment(Qt::AlignCenter);
    auto *note = new QLabel(QStringLiteral("如以上送货单格式不能满足您使用，\r我们可以按您的要求和格式免费订制。")
                                .replace(u'\r', u'\n'),
                            this);
    note->setStyleSheet(QStringLiteral("color: #1f5fa8;"));

    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item && !item->text().isNull())
            m_name->setText(item->text());
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { m_name->setText(item->text()); });
    connect(m_print, &QPushButton::clicked, this, &SprnForm::printRequested);
    connect(m_preview, &QPushButton::clicked, this, &SprnForm::previewRequested);
    connect(m_add, &QPushButton::clicked, this, &SprnForm::addFromFile);
    connect(m_copy, &QPushButton::clicked, this, &SprnForm::copySelected);
    connect(m_export, &QPushButton::clicked, this, &SprnForm::exportSelected);
    connect(m_design, &QPushButton::clicked, this, &SprnForm::openDesigner);
    connect(m_delete, &QPushButton::clicked, this, &SprnForm::deleteSelected);
    connect(makeDefault, &QPushButton::clicked, this, &SprnForm::setDefault);
    connect(close, &QPushButton::clicked, this, [this] {
        m_context->log(QStringLiteral("报表打印或设置-关闭"));
        reject();
    });
    connect(m_direct, &QCheckBox::toggled, this, [this](bool on) {
        const QVariant id = SettingsRow::load(m_context->db()).id();
        try {
            Sql::exec(m_context->db(), QStringLiteral("UPDATE 销货单位 SET 直接打印 = :on WHERE id = :id"),
                      {{":on", on ? 1 : 0}, {":id", id}});
        } catch (const CoreError &error) {
            MessageBoxes::warning(this, error.userMessage());
        }
    });

    m_openChooser = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("选择报表格式文件"), QString(),
                                            QStringLiteral("报表格式 (*.xml *.fr3);;所有文件 (*)"));
    };
    m_saveChooser = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("导出报表格式"), m_name->text() + QStringLiteral(".xml"),
                                            QStringLiteral("报表格式 (*.xml)"));
    };
    m_designerOpener = [this](qint64 id) {
        ReportDesigner designer(m_context, id, this);
        designer.exec();
    };

    auto *side = new QGridLayout;
    side->addWidget(new QLabel(QStringLiteral("报表格式："), this), 0, 0);
    side->addWidget(m_name, 0, 1);
    side->addWidget(new QLabel(QStringLiteral("报表名称："), this), 1, 0);
    side->addWidget(m_newName, 1, 1);
    int row = 2;
    for (QPushButton *b : {m_print, m_preview, m_add, m_copy, m_export, m_design, m_delete, makeDefault, close})
        side->addWidget(b, row++, 0, 1, 2);
    side->addWidget(m_direct, row++, 0, 1, 2);
    side->addWidget(m_logo, row++, 0, 1, 2, Qt::AlignCenter);
    side->setRowStretch(row, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(note);
    resize(560, 460);

    loadCompanyRow();
    setDesignMode();
}

void SprnForm::loadCompanyRow()
{
    const SettingsRow settings = SettingsRow::load(m_context->db());
    const QSignalBlocker block(m_direct);
    m_direct->setChecked(settings.flag(QStringLiteral("直接打印")));
    QPixmap logo;
    logo.loadFromData(settings.value(QStringLiteral("公司图标")).toByteArray());
    m_logo->setPixmap(logo.isNull() ? QPixmap() : logo.scaled(m_logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void SprnForm::setPrintMode(const QString &origin, const QString &formatName)
{
    m_deliveryOnly = true;
    m_origin->setText(origin);
    for (QPushButton *b : {m_add, m_delete, m_design, m_copy, m_export})
        b->hide();
    m_print->show();
    m_preview->show();
    m_newName->setEnabled(false);
    reloadList();
    // The list's current row is the chosen format, so focusing the list does not replace it.
    {
        const QSignalBlocker block(m_list);
        const QList<QListWidgetItem *> matches = m_list->findItems(formatName, Qt::MatchExactly);
        m_list->setCurrentItem(matches.isEmpty() ? nullptr : matches.first());
    }
    m_name->setText(formatName);
    // A name that is not in the list (a format deleted since) stays as it is: focused, the list
    // would put its first format in its place, and the note would go out on a format nobody chose.
    if (m_list->currentItem() == nullptr)
        m_name->setFocus();
}

void SprnForm::setDesignMode()
{
    m_deliveryOnly = false;
    for (QPushButton *b : {m_add, m_delete, m_design, m_copy, m_export})
        b->show();
    m_print->hide();
    m_preview->hide();
    m_newName->setEnabled(true);
    reloadList();
}

QString SprnForm::formatName() const
{
    return m_name->text();
}

QString SprnForm::origin() const
{
    return m_origin->text();
}

void SprnForm::reloadList()
{
    const qint64 keep = currentId();
    const QSignalBlocker block(m_list);
    m_list->clear();
    const QList<ReportFormats::Row> rows =
        ReportFormats::list(m_context->db(), m_deliveryOnly ? ReportFormats::deliveryNoteKind : QString());
    for (const ReportFormats::Row &row : rows) {
        auto *item = new QListWidgetItem(row.name, m_list);
        item->setData(Qt::UserRole, row.id);
        if (row.id == keep)
            m_list->setCurrentItem(item);
    }
}

qint64 SprnForm::currentId() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void SprnForm::addFromFile()
{
    const QString name = m_newName->text().trimmed();
    if (name.isEmpty()) {
        MessageBoxes::warning(this, QStringLiteral("请先输入报表名称！"));
        m_newName->setFocus();
        return;
    }
    const QString path = m_openChooser();
    if (path.isEmpty())
        return;
    try {
        // Only a template we can read goes into the table, stored as we write it.
        const QByteArray xml = TemplateXml::write(TemplateXml::readFile(path));
        ReportFormats::add(m_context->db(), name, ReportFormats::deliveryNoteKind, xml);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return;
    }
    m_context->log(QStringLiteral("报表设置-加入报表"));
    m_newName->clear();
    reloadList();
    m_name->setText(name);
}

void SprnForm::copySelected()
{
    const qint64 id = currentId();
    const QString name = m_newName->text().trimmed();
    if (!id) {
        MessageBoxes::warning(this, QStringLiteral("请先选择一个报表格式！"));
        return;
    }
    if (name.isEmpty()) {
        MessageBoxes::warning(this, QStringLiteral("请先输入报表名称！"));
        m_newName->setFocus();
        return;
    }
    try {
        const QString kind = Sql::scalar(m_context->db(), QStringLiteral("SELECT 类别 FROM bbmc WHERE 编号 = :id"),
                                         {{":id", id}}).toString();
        ReportFormats::add(m_context->db(), name, kind, ReportFormats::templateOf(m_context->db(), id));
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return;
    }
    m_context->log(QStringLiteral("报表设置-复制报表"));
    m_newName->clear();
    reloadList();
    m_name->setText(name);
}

void SprnForm::exportSelected()
{
    const qint64 id = currentId();
    if (!id) {
        MessageBoxes::warning(this, QStringLiteral("请先选择一个报表格式！"));
        return;
    }
    const QByteArray xml = ReportFormats::templateOf(m_context->db(), id);
    if (xml.isEmpty()) {
        MessageBoxes::warning(this, QStringLiteral("这个报表格式没有内容。"));
        return;
    }
    const QString path = m_saveChooser();
    if (path.isEmpty())
        return;
    QFile file(path);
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
    if (!MessageBoxes::question(this, QStringLiteral("您确定要删除这个报表格式吗?"), QStringLiteral("提示信息")))
        return;
    try {
        ReportFormats::remove(m_context->db(), id);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }
    reloadList();
}

void SprnForm::setDefault()
{
    try {
        Sql::exec(m_context->db(), QStringLiteral("UPDATE 销货单位 SET 默认格式 = :name WHERE id = :id"),
                  {{":name", m_name->text()}, {":id", SettingsRow::load(m_context->db()).id()}});
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }
}

void SprnForm::openDesigner()
{
    const qint64 id = currentId();
    if (!id) {
        MessageBoxes::warning(this, QStringLiteral("请先选择一个报表格式！"));
        return;
    }
    m_designerOpener(id);
    reloadList();
}

void SprnForm::done(int result)
{
    QDialog::done(result);
    emit closed();
}
