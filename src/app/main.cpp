#include "core/app/AppContext.h"
#include "core/app/SingleInstance.h"
#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/db/ShippedFormats.h"
#include "ui/app/AppTitle.h"
#include "ui/app/LoginForm.h"
#include "ui/app/MainWindow.h"
#include "ui/accounts/AccountScreens.h"
#include "ui/delivery/DeliveryScreens.h"
#include "ui/delivery/RegisterScreens.h"
#include "ui/maintenance/MaintenanceScreens.h"
#include "ui/masterdata/ProductScreens.h"
#include "ui/report/ReportScreens.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

// An installed program's folder is read-only and shared by every user: each keeps the data in the
// home folder. A program run from its build folder keeps the data beside itself.
static QString defaultProgramFolder()
{
#ifdef QINGHE_DATA_IN_HOME
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/qinghe");
#else
    return QCoreApplication::applicationDirPath();
#endif
}

// Opening a file of an older version may build its search indexes: on a big database that takes a
// while, so the steps are shown (not at all when they are quick).
static StepProgress openingProgress(std::unique_ptr<QProgressDialog> &dialog)
{
    return [&dialog](const QString &task, qint64 done, qint64 total) {
        if (!dialog) {
            dialog = std::make_unique<QProgressDialog>();
            dialog->setWindowTitle(AppTitle::text());
            dialog->setCancelButton(nullptr);
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->setAutoReset(false);
            dialog->setAutoClose(false);
            dialog->setMinimumDuration(500);
            dialog->setRange(0, 1000); // per mille: row counts may pass what the bar holds
        }
        dialog->setLabelText(task);
        dialog->setValue(total > 0 ? int(std::min<qint64>(done, total) * 1000 / total) : 0);
    };
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle::text());
    QApplication::setApplicationDisplayName(AppTitle::text());
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("qinghe"));

    QCommandLineParser parser;
    parser.setApplicationDescription(AppTitle::text());
    parser.addHelpOption();
    QCommandLineOption dirOption(QStringList{QStringLiteral("d"), QStringLiteral("dir")},
                                 QStringLiteral("程序文件夹（数据库 trfp.mdb、界面布局和备份所在），默认为程序所在文件夹（安装版为 ~/.local/share/qinghe）。"),
                                 QStringLiteral("folder"));
    parser.addOption(dirOption);
    // For tests: where the single-copy lock lives, and refusing a second copy without a box.
    QCommandLineOption lockOption(QStringLiteral("instance-lock-dir"), QString(), QStringLiteral("folder"));
    lockOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(lockOption);
    QCommandLineOption unattendedOption(QStringLiteral("unattended"));
    unattendedOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(unattendedOption);
    parser.process(app);
    const QString programFolder =
        parser.isSet(dirOption) ? parser.value(dirOption) : defaultProgramFolder();

    SingleInstance instance(parser.value(lockOption));
    if (!instance.acquire()) {
        std::fputs(qPrintable(SingleInstance::alreadyRunningMessage() + u'\n'), stderr);
        if (!parser.isSet(unattendedOption))
            QMessageBox::critical(nullptr, AppTitle::text(), SingleInstance::alreadyRunningMessage());
        return 1;
    }

    int result = 0;
    {
        QSqlDatabase db;
        try {
            std::unique_ptr<QProgressDialog> opening;
            db = Database::open(programFolder, Database::defaultConnection, openingProgress(opening));
        } catch (const CoreError &error) {
            QMessageBox::critical(nullptr, AppTitle::text(), error.userMessage());
            return 1;
        }
        AppContext context(db, programFolder);
        // The label page is a file beside the program; a fresh install starts with ours.
        ShippedFormats::ensureLabelTemplate(programFolder);
        MainWindow window(&context);
        DeliveryScreens::install(&window, &context);
        RegisterScreens::install(&window, &context);
        ProductScreens::install(&window, &context);
        ReportScreens::install(&window, &context);
        MaintenanceScreens::install(&window, &context);
        AccountScreens::install(&window, &context);
        LoginForm login(&context);
        if (login.exec() == QDialog::Accepted) {
            window.start();
            result = app.exec();
        }
    }
    Database::close();
    return result;
}
