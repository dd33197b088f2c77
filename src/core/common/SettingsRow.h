#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The firm's settings row: the first row of 销货单位 in the order of 中文简称,
// read fresh each time an option is needed.
class SettingsRow
{
public:
    static SettingsRow load(const QSqlDatabase &db);

    QVariant value(const QString &column) const { return m_record.value(column); }
    QString text(const QString &column) const { return m_record.value(column).toString(); }
    bool flag(const QString &column) const;
    int integer(const QString &column) const { return m_record.value(column).toInt(); }
    QVariant id() const { return m_record.value(QStringLiteral("id")); }
    bool isValid() const { return !m_record.isEmpty(); }

private:
    QSqlRecord m_record;
};
