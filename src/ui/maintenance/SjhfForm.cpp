/*
 * The restore dialog. Each show from exec shows the last backup's time and presets the file to the
 * database file inside that backup's folder, except when no folder is recorded or
 * Backup::restoreAllowed refuses this database. restore() checks, in this order, the permission, a
 * non-empty path and a confirmation. It then emits databaseReplacing so open pages close, runs
 * Backup::restoreFrom synchronously with the bar fed, emits databaseReplaced and shows where the
 * replaced data was kept. Each refusal or CoreError is shown in a box, returns false and leaves
 * the window open for another try.
 */
#include "ui/maintenance/SjhfForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/maintenance/Backup.h"
#include "ui/maintenance/ProgressFeed.h"
#include "ui/widgets/MessageBoxes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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

namespace {
// The caption shared by this window's warnings and its question.
const QString questionCaption = QStringLiteral("提示信息");
}

SjhfForm::SjhfForm(AppContext *context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("sjhf_form"));
    setWindowTitle(QStringLiteral("数据恢复"));
    setModal(true);

    m_lastTime = new QLabel(this);
    m_lastTime->setObjectName(QStringLiteral("lbk_time"));
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("fbk_edit"));
    m_file->setMinimumWidth(380);
    m_chooseFile = new QToolButton(this);
    m_chooseFile->setObjectName(QStringLiteral("SpeedButton1"));
    m_chooseFile->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_chooseFile->setToolTip(QStringLiteral("选择备份文件"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    // Where the replaced data went: restoring that file undoes the restore.
    m_kept = new QLabel(this);
    m_kept->setObjectName(QStringLiteral("keptLabel"));
    m_kept->setWordWrap(true);
    m_kept->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until a restore succeeds.
    m_kept->hide();
    m_restore = new QPushButton(QStringLiteral("恢复 F2"), this);
    m_restore->setObjectName(QStringLiteral("BitBtn1"));
    m_restore->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("关闭 Esc"), this);
    m_close->setObjectName(QStringLiteral("BitBtn2"));
    // autoDefault is off on both buttons, so Enter in the file box neither restores nor closes.
    m_close->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("上次备份时间："), this), 0, 0);
    grid->addWidget(m_lastTime, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("数据保存路径："), this), 1, 0);
    grid->addWidget(m_file, 1, 1);
    grid->addWidget(m_chooseFile, 1, 2);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_restore);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_progress);
    layout->addWidget(m_kept);
    layout->addLayout(buttons);

    connect(m_chooseFile, &QToolButton::clicked, this, &SjhfForm::chooseFile);
    connect(m_restore, &QPushButton::clicked, this, &SjhfForm::restore);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // F2 clicks the button, so while it is disabled during a restore the shortcut does nothing.
    connect(f2, &QShortcut::activated, m_restore, &QPushButton::click);
}

void SjhfForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the show from exec refreshes the fields; window-system shows keep a file chosen
    // earlier.
    if (event->spontaneous())
        return;
    const Backup::LastBackup last = Backup::last(m_context->db());
    m_lastTime->setText(Backup::lastBackupText(last));
    // On a server there is no file to restore from here, so none is offered.
    m_file->setText(last.folder.isEmpty() || !Backup::restoreAllowed(m_context->db())
                        ? QString()
                        : QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(last.folder)).filePath(Database::fileName)));
    m_progress->setValue(0);
}

void SjhfForm::chooseFile()
{
    // The file dialog starts in the program folder when the box is empty, and otherwise in the
    // folder of the file the box holds.
    const QString start = m_file->text().isEmpty() ? m_context->programFolder() : QFileInfo(m_file->text()).path();
    // The kept file of an earlier restore (trfp.mdb.恢复前-…) is offered too, to undo that restore.
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("选择备份文件"), start,
                                                      QStringLiteral("备份文件 (trfp.mdb trfp.mdb.恢复前-*);;所有文件 (*)"));
    // Cancelling returns an empty name, which empties the box.
    m_file->setText(QDir::toNativeSeparators(file));
}

void SjhfForm::setBusy(bool busy)
{
    // The file box and its button are disabled as well, so the source cannot change while the
    // restore runs.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_restore, m_close, m_chooseFile, m_file})
        widget->setEnabled(!busy);
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

bool SjhfForm::restore()
{
    // Checked again at the click, since a path can be typed in even when the show left the box
    // empty.
    if (!Backup::restoreAllowed(m_context->db())) {
        MessageBoxes::warning(this, Backup::serverRestoreRefusal, questionCaption);
        return false;
    }
    const QString file = QDir::fromNativeSeparators(m_file->text().trimmed());
    // Checked after trimming, so a box holding only spaces is refused as well.
    if (file.isEmpty()) {
        MessageBoxes::warning(this, QStringLiteral("数据保存路径不能为空!"), questionCaption);
        return false;
    }
    // Answering no returns before anything is closed or touched.
    if (!MessageBoxes::warningQuestion(this, QStringLiteral("您是否确定恢复备份资料吗?"), questionCaption))
        return false;
    m_progress->setValue(0);
    setBusy(true);
    // Open screens write what they hold now; it goes into the data kept from before the restore.
    emit m_context->databaseReplacing();
    Backup::Options options;
    options.progress = ProgressFeed::into(m_progress);
    QSqlDatabase db = m_context->db();
    try {
        // restoreFrom returns the path where the replaced data was kept, stored here for
        // keptFile().
        m_keptFile = Backup::restoreFrom(db, file, options);
    } catch (const CoreError &error) {
        setBusy(false);
        MessageBoxes::critical(this, error.userMessage());
        return false;
    }
    setBusy(false);
    // Only after a successful restore do listeners hear that the restored data is live.
    emit m_context->databaseReplaced();
    // Shows the kept path and that restoring it undoes this restore; a later restore in the same
    // window replaces the text.
    m_kept->setText(QStringLiteral("恢复前的数据已保存为：%1\n（恢复这个文件即可撤销这次恢复）").arg(QDir::toNativeSeparators(m_keptFile)));
    m_kept->show();
    MessageBoxes::information(this, QStringLiteral("数据恢复完毕!"));
    return true;
}
