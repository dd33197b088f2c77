/*
 * A small launcher with three tile buttons: backup, restore and close. Backup opens SjbkForm with
 * no check. Restore first asks Rights whether the user's right allows RestoreFromBackupWindow, and
 * shows the refusal in place of the window. Each child window is built on the stack at the click
 * and destroyed once its exec returns.
 */
#include "ui/maintenance/SjbfForm.h"

#include "core/app/AppContext.h"
#include "core/common/Rights.h"
#include "ui/maintenance/SjbkForm.h"
#include "ui/maintenance/SjhfForm.h"
#include "ui/widgets/AppIcons.h"
#include "ui/widgets/MessageBoxes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

SjbfForm::SjbfForm(AppContext *context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("sjbfForm"));
    setWindowTitle(QStringLiteral("数据备份及恢复"));
    setModal(true);

    // Builds each tile alike; autoDefault is off so that Enter presses none of them.
    auto button = [this](const char *name, const QString &caption, const QString &glyph, const QColor &colour) {
        auto *b = new QPushButton(AppIcons::tile(glyph, colour), caption, this);
        b->setObjectName(QLatin1String(name));
        b->setIconSize(QSize(32, 32));
        b->setMinimumSize(150, 56);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *backup = button("sjbk", QStringLiteral("数据备份"), QStringLiteral("备"), QColor(0x1e, 0x88, 0xe5));
    QPushButton *restore = button("sjhf", QStringLiteral("数据恢复"), QStringLiteral("恢"), QColor(0xfb, 0x8c, 0x00));
    QPushButton *close = button("gb", QStringLiteral("关闭&X"), QStringLiteral("关"), QColor(0x78, 0x90, 0x9c));

    auto *row = new QHBoxLayout;
    row->addWidget(backup);
    row->addWidget(restore);
    row->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);

    connect(backup, &QPushButton::clicked, this, &SjbfForm::openBackup);
    connect(restore, &QPushButton::clicked, this, &SjbfForm::openRestore);
    // Close rejects the dialog, the same as Esc.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void SjbfForm::openBackup()
{
    // exec blocks until the backup window closes, and the window is destroyed when this method
    // returns.
    SjbkForm window(m_context, this);
    window.exec();
}

void SjbfForm::openRestore()
{
    // A refusal message, when present, means the user lacks the right; it is shown under the
    // shared refusal caption.
    if (const auto refusal = Rights::refusal(Rights::Action::RestoreFromBackupWindow, m_context->userRight())) {
        MessageBoxes::warning(this, *refusal, Rights::refusalCaption());
        return;
    }
    SjhfForm window(m_context, this);
    window.exec();
}
