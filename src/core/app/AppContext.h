#pragma once

#include "core/common/ScreenCaptions.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// What the screens share: the connection, the program folder and who is logged in.
// Screens receive it and listen to its signals instead of reaching into each other.
class AppContext : public QObject
{
    Q_OBJECT

public:
    AppContext(const QSqlDatabase &db, const QString &programFolder, QObject *parent = nullptr);

    QSqlDatabase db() const { return m_db; }
    QString programFolder() const { return m_programFolder; }
    QString filePath(const QString &name) const;

    // The name as typed at log-in goes to the work log; the right comes from the user's row.
    QString loginName() const { return m_loginName; }
    QString userRight() const { return m_userRight; }
    QVariant userId() const { return m_userId; }
    void setUser(const QVariant &userId, const QString &loginName, const QString &right);

    // The firm's captions as read at start-up; a save in setlm_Form shows from the next start.
    const ScreenCaptions &captions() const { return m_captions; }
    void setCaptions(const ScreenCaptions &captions) { m_captions = captions; }

    // Writes one work-log line under the logged-in name.
    void log(const QString &action) const;

signals:
    void userChanged();
    void settingsChanged();
    void customerSelected(const QVariant &psid);
    void linesChanged();
    void notesChanged();
    // A restore is about to swap the database file: screens write what they hold and let go of it.
    void databaseReplacing();
    // The connection now works on restored data: screens load afresh.
    void databaseReplaced();

private:
    QSqlDatabase m_db;
    QString m_programFolder;
    QString m_loginName;
    QString m_userRight;
    QVariant m_userId;
    ScreenCaptions m_captions;
};
