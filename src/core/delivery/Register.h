#pragma once

#include "core/delivery/RegisterFilter.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The register's actions on stored notes. Each action is all-or-nothing; a refusal or a
// failure throws CoreError with the message to show (caption "信息", warning icon).
class Register
{
public:
    explicit Register(const QSqlDatabase &db);

    struct Note
    {
        qint64 psid = 0;
        QString number;
        QString customer;
        QString status;
    };
    Note note(qint64 psid) const;

    // One line of a note as edited; a null spid is a new line.
    struct Line
    {
        QVariant spid;
        QVariantMap values;
    };

    enum class LineAction { Add, Edit, Delete };

    // Status menu: rights, then quantities, then the status (and the stamp for 已签回).
    void setStatus(qint64 psid, const QString &status, const QString &right, const QString &userName,
                   const QDateTime &now = QDateTime::currentDateTime());

    // Only an unprinted note can be deleted; it has taken nothing, so nothing moves.
    // deleteRefusal is the message for a note that may not be deleted, or an empty string;
    // deleteNote throws it.
    QString deleteRefusal(qint64 psid) const;
    void deleteNote(qint64 psid);

    // In-place header edit of an unprinted note, written at once with the balance rule.
    void editHeader(qint64 psid, const QString &column, const QVariant &value);
    static bool isHeaderEditable(const QString &column);

    // Line menu: the refusal for a note that is not unprinted, or an empty string.
    QString lineRefusal(qint64 psid, LineAction action) const;
    void deleteLine(qint64 psid, qint64 spid);
    // "保存": writes the lines, then 总金额, 累计欠款 and 大写金额 of the header.
    void saveLines(qint64 psid, const QList<Line> &lines);
    // A new line for the note, with the next line id after every stored line.
    Line newLine(qint64 psid) const;

    // Select-all toggle: marks every note matching the panel for this desk (returns how many it
    // newly marked), or clears every mark of this desk. Other desks' marks stay.
    int markAll(const RegisterFilter &filter, const QString &desk);
    void clearMarks(const QString &desk);

    // Replaces the customer's working lines at this desk by the note's lines; returns how many were
    // copied. Other desks' lines for the customer stay.
    int copyToWorkingLines(qint64 psid, const QString &customerName, const QString &desk);

    // Print from the register: an unprinted note takes its quantities and becomes 已打印
    // once; true when it did. A note in any other status moves nothing.
    bool postForPrint(qint64 psid);

    // Writes pending edits of the given columns of one shdsp line set (shared with the amendment).
    static void writeLines(const QSqlDatabase &db, const Note &note, const QList<Line> &lines);
    static qint64 nextLineId(const QSqlDatabase &db);

private:
    QSqlDatabase m_db;
};
