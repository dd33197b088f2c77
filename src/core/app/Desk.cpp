/*
 * Gives each running copy a lasting desk key, stored under desk/key in an INI file in the program
 * folder and created on first use. takeOverUnowned gives this desk the working lines and note
 * marks that have no desk, doing both in one transaction.
 */
#include "core/app/Desk.h"

#include "core/common/CoreError.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/NoteMarks.h"
#include "core/delivery/WorkingLines.h"

#include <QDir>
#include <QSettings>
#include <QUuid>

namespace Desk {

QString keyIn(const QString &programFolder)
{
    const QString path = QDir(programFolder).filePath(fileName);
    QSettings settings(path, QSettings::IniFormat);
    const QString name = QStringLiteral("desk/key");
    QString key = settings.value(name).toString().trimmed();
    // A blank key, or a read error, leads to a new key.
    if (!key.isEmpty() && settings.status() == QSettings::NoError)
        return key;
    key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    settings.setValue(name, key);
    // sync writes the file at once, so the status check below sees write errors before the key is
    // used.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw CoreError(QStringLiteral("无法在 %1 保存本机的开票台标识，请检查程序文件夹是否可写。").arg(QDir::toNativeSeparators(path)));
    return key;
}

void takeOverUnowned(const QSqlDatabase &db, const QString &desk)
{
    TransactionGuard guard(db);
    WorkingLines::takeOverUnowned(db, desk);
    NoteMarks::takeOverUnowned(db, desk);
    // commit is reached only when both take-overs return; if either throws, it is skipped.
    guard.commit();
}

} // namespace Desk
