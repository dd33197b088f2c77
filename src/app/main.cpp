#include "core/app/AppContext.h"
#include "core/app/Desk.h"
#include "core/app/SingleInstance.h"
#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/db/ServerAddress.h"
#include "core/db/ShippedFormats.h"
#include "ui/app/AppTitle.h"
#include "ui/app/LoginForm.h"
#include "ui/app/MainWindow.h"
#include "ui/accounts/AccountScreens.h"
#include "ui/delivery/DeliveryScreens.h"
#include "ui/delivery/RegisterScreens.h"
#include "ui/maintenance/MaintenanceScreens.h"
#include "ui/masterdata/CustomerScreens.h"
#include "ui/orders/OrderScreens.h"
#include "ui/masterdata/ProductScreens.h"
#include "ui/masterdata/SettingsScreens.h"
#include "ui/report/ReportScreens.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStandardPaths>
#include <cstdio>
#include <memory>
#include <optional>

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

// The firm's database on a server. libpq first looks for a password itself (PGPASSFILE, ~/.pgpass);
// when the server still wants one, the clerk types it. It lives only in this function's memory.
// Unattended, nothing is asked: the message goes to stderr.
static std::optional<QSqlDatabase> openOnServer(const ServerAddress &address, bool unattended)
{
    QString password;
    for (;;) {
        try {
            std::unique_ptr<QProgressDialog> opening;
            return Database::openServer(address, password, Database::defaultConnection, openingProgress(opening));
        } catch (const CoreError &error) {
            const bool wantsPassword = error.userMessage().contains(QStringLiteral("需要密码"));
            if (!wantsPassword || unattended) {
                std::fputs(qPrintable(error.userMessage() + u'\n'), stderr);
                if (!unattended)
                    QMessageBox::critical(nullptr, AppTitle::text(), error.userMessage());
                return std::nullopt;
            }
            const QString who = address.user.isEmpty() ? address.text() : address.user + u'@' + address.text();
            const QString label = (password.isEmpty() ? QString() : error.userMessage() + QStringLiteral("\n\n"))
                                  + QStringLiteral("%1 的密码：").arg(who);
            bool ok = false;
            password = QInputDialog::getText(nullptr, QStringLiteral("数据库密码"), label, QLineEdit::Password,
                                             QString(), &ok);
            if (!ok)
                return std::nullopt;
        }
    }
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
    QCommandLineOption dbOption(QStringLiteral("db"),
                                QStringLiteral("用 PostgreSQL 服务器上的数据库，地址形如 postgresql://主机:端口/数据库名?user=用户名（不写密码：密码放在 ~/.pgpass 里，或启动时输入）。不给时看程序文件夹里的 qinghe.ini，也没有就用 trfp.mdb。"),
                                QStringLiteral("address"));
    parser.addOption(dbOption);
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
        // --db wins over qinghe.ini; with neither, the file in the program folder.
        const bool unattended = parser.isSet(unattendedOption);
        std::optional<ServerAddress> server;
        try {
            server = parser.isSet(dbOption) ? ServerChoice::fromUrl(parser.value(dbOption))
                                            : ServerChoice::fromIni(programFolder);
        } catch (const CoreError &error) {
            std::fputs(qPrintable(error.userMessage() + u'\n'), stderr);
            if (!unattended)
                QMessageBox::critical(nullptr, AppTitle::text(), error.userMessage());
            return 1;
        }
        if (server) {
            const std::optional<QSqlDatabase> opened = openOnServer(*server, unattended);
            if (!opened)
                return 1;
            db = *opened;
        } else {
            try {
                std::unique_ptr<QProgressDialog> opening;
                db = Database::open(programFolder, Database::defaultConnection, openingProgress(opening));
            } catch (const CoreError &error) {
                QMessageBox::critical(nullptr, AppTitle::text(), error.userMessage());
                return 1;
            }
        }
        QString desk;
        try {
            desk = Desk::keyIn(programFolder);
            Desk::takeOverUnowned(db, desk);
        } catch (const CoreError &error) {
            std::fputs(qPrintable(error.userMessage() + u'\n'), stderr);
            if (!unattended)
                QMessageBox::critical(nullptr, AppTitle::text(), error.userMessage());
            db = QSqlDatabase();
            Database::close();
            return 1;
        }
        AppContext context(db, programFolder, desk);
        // The label page is a file beside the program; a fresh install starts with ours.
        ShippedFormats::ensureLabelTemplate(programFolder);
        MainWindow window(&context);
        EntryPage *entryPage = DeliveryScreens::install(&window, &context);
        OrderScreens::install(&window, &context, entryPage);
        RegisterScreens::install(&window, &context);
        ProductScreens::install(&window, &context);
        SettingsScreens::install(&window, &context);
        CustomerScreens::install(&window, &context);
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
