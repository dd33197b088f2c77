/*
 * Builds the chooser for the delivery-note print format. It shows the delivery-note format names
 * from the database, a read-only box with the chosen name and a "直接打印" check box. Picking a row
 * copies its text into the box. The print and preview buttons emit the box's text as signals and
 * leave the dialog open, so the receiver decides what happens next; only "关闭&X" closes it here.
 */
#include "ui/delivery/PrintFormatDialog.h"

#include "core/common/SettingsRow.h"
#include "core/db/Sql.h"
#include "report/ReportFormats.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

PrintFormatDialog::PrintFormatDialog(const QSqlDatabase &db, const QString &customerFormat, QWidget *parent)
    : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("SprnForm"));
    setWindowTitle(QStringLiteral("报表格式"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("DBGridEh1"));
    for (const ReportFormats::Row &row : ReportFormats::list(db, ReportFormats::deliveryNoteKind))
        m_list->addItem(row.name);
    layout->addWidget(m_list);
    // The box starts with the customer's format, and since it is read-only, only a change of
    // current list row can replace its text.
    m_name = new QLineEdit(customerFormat, this);
    m_name->setObjectName(QStringLiteral("REdit"));
    m_name->setReadOnly(true);
    layout->addWidget(m_name);
    connect(m_list, &QListWidget::currentTextChanged, m_name, &QLineEdit::setText);
    const QList<QListWidgetItem *> current = m_list->findItems(customerFormat, Qt::MatchExactly);
    if (!current.isEmpty())
        m_list->setCurrentItem(current.first());
    // Written once more after the preselection, so the box ends on the customer's format even when
    // findItems found no row with that name.
    m_name->setText(customerFormat);

    m_direct = new QCheckBox(QStringLiteral("直接打印"), this);
    m_direct->setObjectName(QStringLiteral("zjdy"));
    m_direct->setChecked(SettingsRow::load(db).flag(QStringLiteral("直接打印")));
    // The check box is the firm's option itself.
    connect(m_direct, &QCheckBox::toggled, this, [this](bool on) {
        // Each toggle writes the option at once to the firm row whose id SettingsRow reports, 1
        // for checked and 0 for unchecked. The setChecked above runs before this connection, so
        // opening the dialog writes nothing.
        Sql::exec(m_db, QStringLiteral("UPDATE 销货单位 SET 直接打印 = :v WHERE id = :id"),
                  {{":v", on ? 1 : 0}, {":id", SettingsRow::load(m_db).id()}});
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_direct);
    buttons->addStretch(1);
    auto *preview = new QPushButton(QStringLiteral("预览 &V"), this);
    preview->setObjectName(QStringLiteral("VBTN"));
    auto *print = new QPushButton(QStringLiteral("打印 &P"), this);
    print->setObjectName(QStringLiteral("prnbtn"));
    print->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("关闭&X"), this);
    buttons->addWidget(preview);
    buttons->addWidget(print);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(preview, &QPushButton::clicked, this, [this] { emit previewRequested(m_name->text()); });
    // The direct flag is read when the button is clicked and travels with the print request.
    connect(print, &QPushButton::clicked, this, [this] { emit printRequested(m_name->text(), m_direct->isChecked()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 360);
}
