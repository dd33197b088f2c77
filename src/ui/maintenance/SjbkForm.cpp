/*
 * The backup dialog. Each show from exec refreshes the labels of the last backup and presets the
 * target to today's day folder, making that folder when it can. The button or F2 refuses an empty
 * target, disables the inputs, runs Backup::backupTo synchronously with a progress callback that
 * keeps the bar painted, then enables the inputs again and reads the last backup once more. A
 * CoreError from the backup is shown in a critical box, and the window stays open.
 */
#include "ui/maintenance/SjbkForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/maintenance/Backup.h"
#include "ui/maintenance/ProgressFeed.h"
#include "ui/widgets/MessageBoxes.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

SjbkForm::SjbkForm(AppContext *context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("sjbk_form"));
    setWindowTitle(QStringLiteral("数据备份"));
    setModal(true);

    m_lastTime = new QLabel(this);
    m_lastTime->setObjectName(QStringLiteral("bk_lab"));
    m_lastFolder = new QLabel(this);
    m_lastFolder->setObjectName(QStringLiteral("pthm"));
    m_lastFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("fpth_edit"));
    m_folder->setMinimumWidth(380);
    m_chooseFolder = new QToolButton(this);
    m_chooseFolder->setObjectName(QStringLiteral("SpeedButton3"));
    m_chooseFolder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_chooseFolder->setToolTip(QStringLiteral("选择保存路径"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0 to 1 at value 0 shows an empty bar until the first progress call sets the real
    // maximum.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_backUp = new QPushButton(QStringLiteral("备份 F2"), this);
    m_backUp->setObjectName(QStringLiteral("BitBtn1"));
    m_backUp->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("关闭 Esc"), this);
    m_close->setObjectName(QStringLiteral("BitBtn2"));
    // autoDefault is off on both buttons, so Enter in the folder box does not start a backup or
    // close the window.
    m_close->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("上次备份时间："), this), 0, 0);
    grid->addWidget(m_lastTime, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("上次保存路径："), this), 1, 0);
    grid->addWidget(m_lastFolder, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("数据备份保存路径:"), this), 2, 0);
    grid->addWidget(m_folder, 2, 1);
    grid->addWidget(m_chooseFolder, 2, 2);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_backUp);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    connect(m_chooseFolder, &QToolButton::clicked, this, &SjbkForm::chooseFolder);
    connect(m_backUp, &QPushButton::clicked, this, &SjbkForm::backUp);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // F2 clicks the button, so while the button is disabled during a backup the shortcut does
    // nothing.
    connect(f2, &QShortcut::activated, m_backUp, &QPushButton::click);
    // Esc closes as in every dialog (QDialog::reject).
}

void SjbkForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on un-minimising, so only
    // the show from exec refreshes the fields and a folder typed earlier is not overwritten.
    if (event->spontaneous())
        return;
    showLastBackup();
    // Today's folder is made on show, so the preset target exists.
    QString folder = Backup::dayFolder(m_context->programFolder(), QDate::currentDate());
    try {
        folder = Backup::ensureDayFolder(m_context->programFolder(), QDate::currentDate());
    } catch (const CoreError &) {
        // The backup itself then says why the folder cannot be used.
    }
    m_folder->setText(QDir::toNativeSeparators(folder));
    // Clears the bar left over from a backup taken in an earlier showing.
    m_progress->setValue(0);
}

void SjbkForm::showLastBackup()
{
    // Reads the time and folder of the last backup from the database itself.
    const Backup::LastBackup last = Backup::last(m_context->db());
    m_lastTime->setText(Backup::lastBackupText(last));
    m_lastFolder->setText(last.folder);
}

void SjbkForm::chooseFolder()
{
    // Cancelling leaves the box empty, so the next backup is refused rather than going somewhere unseen.
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("选择保存路径"), m_folder->text());
    m_folder->setText(QDir::toNativeSeparators(folder));
}

void SjbkForm::setBusy(bool busy)
{
    // The folder box and its button are disabled as well, so the target cannot change while the
    // backup runs.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_backUp, m_close, m_chooseFolder, m_folder})
        widget->setEnabled(!busy);
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

bool SjbkForm::backUp()
{
    // A box holding only spaces counts as empty too.
    if (m_folder->text().trimmed().isEmpty()) {
        MessageBoxes::warning(this, QStringLiteral("数据备份保存路径不能为空!"));
        return false;
    }
    m_progress->setValue(0);
    setBusy(true);
    Backup::Options options;
    // The callback watches the bar through a QPointer and processes pending events without user
    // input, so the dialog repaints during the synchronous backup.
    options.progress = ProgressFeed::into(m_progress);
    try {
        // The trimmed text is converted back to '/' separators before it reaches Backup.
        Backup::backupTo(m_context->db(), QDir::fromNativeSeparators(m_folder->text().trimmed()), options);
    } catch (const CoreError &error) {
        // The inputs are enabled again before the message box, so the window can be used after the
        // error.
        setBusy(false);
        MessageBoxes::critical(this, error.userMessage());
        return false;
    }
    setBusy(false);
    // Reread so the labels show the backup just taken.
    showLastBackup();
    MessageBoxes::information(this, QStringLiteral("数据备份完毕!"));
    return true;
}
