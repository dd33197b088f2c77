/*
 * Runs the backup taken when the window closes and turns any failure into a small record file in
 * the program folder instead of an exception, then reads that record back as a one-line notice.
 * run hands the day folder to Backup::backupTo; a CoreError or any other std::exception is written
 * to the record and run returns false, while success deletes the record. The record therefore
 * exists only while the latest attempt has failed.
 */
#include "core/maintenance/AutomaticBackup.h"

#include "core/common/CoreError.h"
#include "core/maintenance/Backup.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace AutomaticBackup {

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString recordPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(failureFileName);
}

void record(const QString &programFolder, const QDateTime &when, const QString &message)
{
    QSaveFile file(recordPath(programFolder));
    if (!file.open(QIODevice::WriteOnly))
        return; // a folder that takes no file cannot take the backup's record either; nothing more to do
    // The first line holds the time and the rest holds the message; failureNotice splits the
    // record at the first newline.
    file.write((when.toString(timeFormat) + u'\n' + message).toUtf8());
    file.commit();
}

} // namespace

bool run(const QSqlDatabase &db, const QString &programFolder, const QString &dayFolder, const QDateTime &now)
{
    try {
        // An empty day folder goes down the same recording path as a backup error, so closing is
        // never stopped by it.
        if (dayFolder.isEmpty())
            throw CoreError(QStringLiteral("没有当天的备份文件夹。"));
        Backup::Options options;
        options.now = now;
        Backup::backupTo(db, dayFolder, options);
    } catch (const CoreError &error) {
        record(programFolder, now, error.userMessage());
        return false;
    } catch (const std::exception &error) {
        record(programFolder, now, QString::fromLocal8Bit(error.what()));
        return false;
    }
    // Deleting the record on success means the next start shows no notice.
    QFile::remove(recordPath(programFolder));
    return true;
}

QString failureNotice(const QString &programFolder)
{
    QFile file(recordPath(programFolder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype lineEnd = text.indexOf(u'\n');
    const QString when = text.left(lineEnd).trimmed();
    // With no newline the whole text is the time and the reason is empty; otherwise the reason's
    // lines are joined and simplified() then collapses every run of whitespace to one space, so
    // "a\n\nb" becomes "a b".
    QString why = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
    // The status bar has room for one line.
    why = why.split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral("  ")).simplified();
    return QStringLiteral("注意：上次关闭程序时（%1）自动备份没有完成。%2").arg(when, why);
}

} // namespace AutomaticBackup
