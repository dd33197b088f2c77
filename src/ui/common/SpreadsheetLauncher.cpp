/*
 * Opens a file in a spreadsheet program, or skips the launch while still reporting success when
 * QINGHE_NO_LAUNCH is set. When asked, it first tries et, then wps, on the PATH. Otherwise the
 * file goes to the desktop's default handler.
 */
#include "ui/common/SpreadsheetLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

bool SpreadsheetLauncher::launchingDisabled()
{
    return qEnvironmentVariableIsSet("QINGHE_NO_LAUNCH");
}

bool SpreadsheetLauncher::open(const QString &path, bool preferWps)
{
    if (launchingDisabled())
        return true;
    if (preferWps) {
        for (const QString &name : {QStringLiteral("et"), QStringLiteral("wps")}) {
            const QString program = QStandardPaths::findExecutable(name);
            if (!program.isEmpty() && QProcess::startDetached(program, {path}))
                return true;
        }
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
