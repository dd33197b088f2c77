#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "ui/app/AppTitle.h"
#include "ui/app/LoginForm.h"
#include "ui/app/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle::text());
    QApplication::setApplicationDisplayName(AppTitle::text());

    QCommandLineParser parser;
    parser.setApplicationDescription(AppTitle::text());
    parser.addHelpOption();
    QCommandLineOption dirOption(QStringList{QStringLiteral("d"), QStringLiteral("dir")},
                                 QStringLiteral("程序文件夹（数据库 trfp.mdb、界面布局和备份所在），默认为程序所在文件夹。"),
                                 QStringLiteral("folder"));
    parser.addOption(dirOption);
    parser.process(app);
    const QString programFolder =
        parser.isSet(dirOption) ? parser.value(dirOption) : QCoreApplication::applicationDirPath();

    int result = 0;
    {
        QSqlDatabase db;
        try {
            db = Database::open(programFolder);
        } catch (const CoreError &error) {
            QMessageBox::critical(nullptr, AppTitle::text(), error.userMessage());
            return 1;
        }
        AppContext context(db, programFolder);
        MainWindow window(&context);
        LoginForm login(&context);
        if (login.exec() == QDialog::Accepted) {
            window.showMaximized();
            result = app.exec();
        }
    }
    Database::close();
    return result;
}
