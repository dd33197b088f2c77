/*
 * Registers the three maintenance dialogs with the main window by name and hooks three events.
 * Before a restore replaces the database, every page that is not fixed is closed. When the window
 * closes, an automatic backup runs into the window's day-backup folder. At start-up, a failure
 * notice left by an earlier automatic backup is shown in red in the status bar.
 */
#include "ui/maintenance/MaintenanceScreens.h"

#include "core/app/AppContext.h"
#include "core/maintenance/AutomaticBackup.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PageHost.h"
#include "ui/maintenance/SjbfForm.h"
#include "ui/maintenance/SjbkForm.h"
#include "ui/maintenance/SjhfForm.h"

#include <QLabel>
#include <QStatusBar>

namespace MaintenanceScreens {

void install(MainWindow *window, AppContext *context)
{
    // Each factory builds a new dialog on every request, with the given parent.
    window->registerDialog(QStringLiteral("sjbk_form"), [context](QWidget *parent) { return new SjbkForm(context, parent); });
    window->registerDialog(QStringLiteral("sjhf_form"), [context](QWidget *parent) { return new SjhfForm(context, parent); });
    window->registerDialog(QStringLiteral("sjbfForm"), [context](QWidget *parent) { return new SjbfForm(context, parent); });

    // Screens opened as pages read the old file: they write what they hold and close before the
    // swap, and open afresh on the restored data when the user asks for them again.
    QObject::connect(context, &AppContext::databaseReplacing, window, [window] {
        PageHost *pages = window->pages();
        // Walks from the last page down, so closing a page does not shift the indices still to be
        // visited.
        for (int index = pages->count() - 1; index >= 0; --index) {
            if (!pages->isFixed(index))
                pages->closePageAt(index);
        }
    });

    QObject::connect(window, &MainWindow::closing, context, [window, context] {
        // The backup runs inside the closing handler, so the window waits for it to finish.
        AutomaticBackup::run(context->db(), context->programFolder(), window->dayBackupFolder());
    });

    QObject::connect(window, &MainWindow::startingUp, window, [window, context] {
        const QString notice = AutomaticBackup::failureNotice(context->programFolder());
        // Without a notice no label is added.
        if (notice.isEmpty())
            return;
        auto *warning = new QLabel(notice, window->statusBar());
        warning->setObjectName(QStringLiteral("backupWarning"));
        warning->setStyleSheet(QStringLiteral("color: #c62828; font-weight: bold;"));
        warning->setToolTip(notice);
        // Added with stretch factor 2; the label stays in the status bar from then on.
        window->statusBar()->addWidget(warning, 2);
    });
}

} // namespace MaintenanceScreens
