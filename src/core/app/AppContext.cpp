/*
 * Holds what the screens share: the connection, the program folder, this copy's desk key, the
 * logged-in user, the captions and the current customer. Its signals carry changes between
 * screens. A timer started in the constructor copies the database's write-ahead log into the file
 * every logCopyInterval milliseconds for as long as the object lives.
 */
#include "core/app/AppContext.h"

#include "core/common/SettingsRow.h"
#include "core/common/WorkLog.h"
#include "core/db/Database.h"
#include "core/db/DeskSchema.h"

#include <QDir>

AppContext::AppContext(const QSqlDatabase &db, const QString &programFolder, const QString &desk, QObject *parent)
    : QObject(parent), m_db(db), m_programFolder(programFolder), m_desk(DeskSchema::storedKey(desk))
{
    // The file's write-ahead log is copied into the file while the clerk types, not by a posting.
    m_logCopy.setInterval(logCopyInterval);
    // The timer is a member and the lambda is tied to this object, so the copying stops when the
    // context is destroyed.
    connect(&m_logCopy, &QTimer::timeout, this, [this] { Database::copyLogIntoFile(m_db); });
    m_logCopy.start();
}

QString AppContext::filePath(const QString &name) const
{
    // Relative names resolve against the program folder; absolute ones stay as they are.
    return QDir(m_programFolder).absoluteFilePath(name);
}

void AppContext::setUser(const QVariant &userId, const QString &loginName, const QString &right)
{
    m_userId = userId;
    m_loginName = loginName;
    m_userRight = right;
    // Only setUser emits userChanged; the members are already set when listeners read them.
    emit userChanged();
}

void AppContext::log(const QString &action) const
{
    WorkLog::write(m_db, m_loginName, action);
}

void AppContext::saveSettings(const QVariantMap &values)
{
    SettingsRow::save(m_db, values);
    // Emitted only when save returns; if it throws, no screen is told.
    emit settingsChanged();
}

void AppContext::setCurrentCustomer(const QVariant &psid, const QString &name)
{
    // No signal is emitted here; customerSelected and customerSearched are emitted by other code.
    m_currentCustomer = psid;
    m_currentCustomerName = name;
}
