#pragma once

#include "report/template/PrintSettings.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The named report formats kept in bbmc, listed newest first (编号 descending), as every
// screen shows them; a lookup by name takes the first row of that order.
namespace ReportFormats {

struct Row
{
    qint64 id = 0;
    QString name;
    QString kind;
};

inline const QString deliveryNoteKind = QStringLiteral("送货单");

// Every format, or only those of one kind when kind is not empty.
QList<Row> list(const QSqlDatabase &db, const QString &kind = QString());

// The first row with that name; nothing when there is none.
std::optional<Row> find(const QSqlDatabase &db, const QString &name,
                        Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

// The template of the first row with that name; nothing when there is no such row or its
// template is empty, even if an older row of the same name has one.
std::optional<QByteArray> findTemplate(const QSqlDatabase &db, const QString &name,
                                       Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

QByteArray templateOf(const QSqlDatabase &db, qint64 id);
qint64 add(const QSqlDatabase &db, const QString &name, const QString &kind, const QByteArray &xml);
// "复制为新格式": a new row named newName with the kind and template of row id; CoreError when
// that row is gone.
qint64 copy(const QSqlDatabase &db, qint64 id, const QString &newName);
void setTemplate(const QSqlDatabase &db, qint64 id, const QByteArray &xml);
// How the format goes to the printer (printer, offset, copies), kept in its template; CoreError when
// the row is gone, has no template yet or its template cannot be read.
PrintSettings printSettings(const QSqlDatabase &db, qint64 id);
void setPrintSettings(const QSqlDatabase &db, qint64 id, const PrintSettings &settings);
void remove(const QSqlDatabase &db, qint64 id);

} // namespace ReportFormats
