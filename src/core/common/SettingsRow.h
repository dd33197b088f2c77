#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The firm's settings row: the first row of 销货单位 in the order of 中文简称,
// read fresh each time an option is needed.
class SettingsRow
{
public:
    static SettingsRow load(const QSqlDatabase &db);

    // Writes the given columns (name → value) into the row load() reads, making the row when the
    // table has none, in one transaction. A name that is not a column of 销货单位 is refused
    // (CoreError) and nothing is written. Screens save through AppContext::saveSettings, which
    // also tells the other screens.
    static void save(const QSqlDatabase &db, const QVariantMap &values);

    QVariant value(const QString &column) const { return m_record.value(column); }
    QString text(const QString &column) const { return m_record.value(column).toString(); }
    bool flag(const QString &column) const;
    int integer(const QString &column) const { return m_record.value(column).toInt(); }
    QVariant id() const { return m_record.value(QStringLiteral("id")); }
    bool isValid() const { return !m_record.isEmpty(); }

private:
    QSqlRecord m_record;
};
