#pragma once

#include "core/delivery/BoundSql.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// One action on every note this desk marked (NoteMarks), as the batch screen offers it. Other
// desks' marks are neither acted on nor cleared.
class BatchProcessing
{
public:
    enum class Choice { Unprinted, Printed, SignedBack, Paid, Posted, Voided, Outsourced, Delete, Print };

    // The captions of the choices, in the order of Choice.
    static QStringList choiceTexts();
    static QString statusOf(Choice choice);

    struct Result
    {
        QString refusal;  // empty unless the right was missing
        int notes = 0;    // notes changed, deleted or printed
    };

    BatchProcessing(const QSqlDatabase &db, const QString &desk);

    // The screen's list: every note, newest number first, or the notes whose status, date,
    // customer, number, payment or dispatch kind holds the text.
    static BoundSql list(const QString &text);

    // Select-all toggle over the twelve columns of the register's free-text search.
    int markAll(const QString &text);
    void clearMarks();

    // Writes the pending ticks, runs the choice on the marked notes and clears this desk's marks,
    // also after a refusal. "批量打印" calls printNote for each marked note by number, after
    // an unprinted note took its quantities and became 已打印; a note whose print throws
    // keeps its old status. Without printNote (no default template) nothing is printed or posted.
    Result apply(Choice choice, const QHash<qint64, bool> &pendingMarks, const QString &right,
                 const QString &userName, const std::function<void(qint64 psid)> &printNote = {},
                 const QDateTime &now = QDateTime::currentDateTime());

private:
    int setStatus(const QString &status, const QString &userName, const QDateTime &now);
    int deleteUnprinted();
    int print(const std::function<void(qint64 psid)> &printNote);

    QSqlDatabase m_db;
    QString m_desk;
};
