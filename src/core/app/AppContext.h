#pragma once

#include "core/common/ScreenCaptions.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

// What the screens share: the connection, the program folder, this copy's desk and who is logged in.
// Screens receive it and listen to its signals instead of reaching into each other.
class AppContext : public QObject
{
    Q_OBJECT

public:
    // desk: this running copy's key (Desk::keyIn); empty is the desk of what was kept before desks.
    AppContext(const QSqlDatabase &db, const QString &programFolder, const QString &desk = QString(),
               QObject *parent = nullptr);

    // How often the file's write-ahead log is copied into the file (milliseconds).
    static constexpr int logCopyInterval = 5000;

    QSqlDatabase db() const { return m_db; }
    QString programFolder() const { return m_programFolder; }
    // Whose working lines and ticks the screens show and act on.
    QString desk() const { return m_desk; }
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

    // Writes columns of the firm's settings row (SettingsRow::save) and, once written, tells every
    // screen through settingsChanged. Errors (CoreError) leave the row as it was and tell nobody.
    void saveSettings(const QVariantMap &values);

    // The customer the note entry works on (the customer tree's selection) and its name as the
    // entry page shows it; "复制送货单" fills that customer's working lines.
    QVariant currentCustomer() const { return m_currentCustomer; }
    QString currentCustomerName() const { return m_currentCustomerName; }
    void setCurrentCustomer(const QVariant &psid, const QString &name);

signals:
    void userChanged();
    void settingsChanged();                     // the settings row (or the note counter) was written
    void lookupListsChanged();                  // entries of the look-up lists were written
    void customerSelected(const QVariant &psid); // a click in the customer tree
    void customerSearched(const QVariant &psid, const QString &name); // found by the tree's search box
    void linesChanged();                        // working lines changed outside the entry page
    void customersChanged();                    // customers added, renamed or deleted outside the tree
    void notesChanged();                        // stored notes were added, changed or deleted
    // A restore is about to swap the database file: screens write what they hold and let go of it.
    void databaseReplacing();
    // The data under the connection was replaced (restored, or emptied by the system
    // initialisation): screens load afresh.
    void databaseReplaced();

private:
    QSqlDatabase m_db;
    QTimer m_logCopy;
    QString m_programFolder;
    QString m_desk;
    QString m_loginName;
    QString m_userRight;
    QVariant m_userId;
    ScreenCaptions m_captions;
    QVariant m_currentCustomer;
    QString m_currentCustomerName;
};
