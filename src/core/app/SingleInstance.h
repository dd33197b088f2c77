#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One running copy: a lock file held for the life of the process. A lock left by a copy that
// died is taken over.
class SingleInstance
{
public:
    // folder: where the lock lives; empty means the user's runtime folder.
    explicit SingleInstance(const QString &folder = {});

    // False when another running copy holds the lock.
    bool acquire();

    QString lockPath() const { return m_path; }

    static QString alreadyRunningMessage()
    {
        return QStringLiteral("青禾送货单打印软件V6专业版 已经在运行中!\r请点击任务栏的软件图标打开软件。");
    }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
