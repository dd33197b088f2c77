/*
 * Clears the business tables only after a checked backup of the database has been made into a
 * folder created for it. newBackupFolder picks and creates that folder, and run copies the
 * database into it through Backup::backupTo. run then empties the tables listed by emptiedTables,
 * in that order, within one transaction. Any failure is rethrown as a CoreError saying the system
 * was not initialised.
 */
#include "core/maintenance/SystemInitialisation.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/maintenance/Backup.h"

#include <QDir>
#include <QFileInfo>

namespace SystemInitialisation {

const QStringList &emptiedTables()
{
    // Static local: the list is built once on the first call, and every later call returns the
    // same reference.
    static const QStringList tables = {
        QStringLiteral("gysdj"), QStringLiteral("khdj"),  QStringLiteral("gys"),   QStringLiteral("sk"),
        QStringLiteral("sp"),    QStringLiteral("thd"),   QStringLiteral("thm"),   QStringLiteral("shdsp"),
        QStringLiteral("shd"),   QStringLiteral("khsp"),  QStringLiteral("purd"),  QStringLiteral("purm"),
        QStringLiteral("ddd"),   QStringLiteral("ddm"),   QStringLiteral("xdd"),   QStringLiteral("xdm"),
        QStringLiteral("cginD"), QStringLiteral("cginM"), QStringLiteral("cust_sp"), QStringLiteral("cust"),
        QStringLiteral("shd_mark"),
    };
    return tables;
}

QString newBackupFolder(const QString &programFolder, const QDateTime &now)
{
    const QDir root(QDir(programFolder).filePath(Backup::rootFolderName));
    // Seconds in the name keep two initialisations of one day apart; runs within the same second
    // fall through to the numbered suffixes below.
    const QString name = QStringLiteral("初始化前-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QDir().mkpath(root.path()))
        throw CoreError(QStringLiteral("系统没有初始化：无法建立备份文件夹 %1").arg(QDir::toNativeSeparators(root.filePath(name))));
    // mkdir fails on anything already there, so an earlier copy is never written into.
    for (int n = 1; n < 1000; ++n) {
        // The first try is the bare name and later tries add the number, so the second folder is
        // the name plus "-2"; after 999 tries the loop gives up.
        const QString folder = root.filePath(n == 1 ? name : name + QStringLiteral("-%1").arg(n));
        if (QDir().mkdir(folder))
            return folder;
        const QFileInfo taken(folder);
        // mkdir failed but nothing is at that path, so the name was not taken and further suffixes
        // would not help; a dangling symlink counts as taken, since exists() is false for it.
        if (!taken.exists() && !taken.isSymLink())
            throw CoreError(QStringLiteral("系统没有初始化：无法建立备份文件夹 %1").arg(QDir::toNativeSeparators(folder)));
    }
    throw CoreError(QStringLiteral("系统没有初始化：备份文件夹 %1 下已有太多同名的文件夹")
                        .arg(QDir::toNativeSeparators(root.filePath(name))));
}

QString run(const QSqlDatabase &db, const QString &programFolder, const QDateTime &now)
{
    // Emptying cannot be taken back: without a copy that passed its checks nothing is touched.
    const QString folder = newBackupFolder(programFolder, now);
    Backup::Options options;
    // The copy is recorded with the same time as the one in the folder's name.
    options.now = now;
    QString copy;
    try {
        copy = Backup::backupTo(db, folder, options);
    } catch (const CoreError &error) {
        // QDir::rmdir only removes an empty folder, so this cannot delete anything the copy wrote.
        QDir().rmdir(folder); // left empty by the failed copy
        throw CoreError(QStringLiteral("系统没有初始化，资料没有改动。\n初始化前的备份没有成功：%1").arg(error.userMessage()));
    }

    try {
        TransactionGuard guard(db);
        for (const QString &table : emptiedTables())
            Sql::exec(db, QStringLiteral("DELETE FROM %1").arg(table));
        // With cust emptied, the tree gets back its single top-level root row (fatherid 0), named
        // 客户名称.
        Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称) VALUES (0, :root)"),
                  {{":root", QStringLiteral("客户名称")}});
        Sql::exec(db, QStringLiteral("UPDATE djno SET 送货单号 = 1, 进仓单号 = 0, 订单单号 = 0, 采购单号 = 0, 退货单号 = 0"));
        // Commit is reached only after every statement has succeeded; a throw before it skips the
        // commit and becomes the message below, which names the copy so the data can be restored
        // from it.
        guard.commit();
    } catch (const CoreError &error) {
        throw CoreError(QStringLiteral("系统没有初始化，资料没有改动（%1）。\n初始化前的备份：%2")
                            .arg(error.userMessage(), QDir::toNativeSeparators(copy)));
    }
    // The path of the verified copy, for the caller to show.
    return copy;
}

} // namespace SystemInitialisation
