#pragma once

#include "core/delivery/Register.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariantMap>
#include <optional>

// Correction of a saved, unprinted note: header fields and lines. It never moves quantities,
// which is why only an unprinted note can be changed.
class Amendment
{
public:
    enum class Action { Edit, AddLine, EditLine, DeleteLine };

    explicit Amendment(const QSqlDatabase &db);

    // The refusal for a note that is not unprinted, or an empty string.
    QString refusal(qint64 psid, Action action) const;

    // 日期 as the note keeps it, and 日期2, for a picked date.
    static QString dateText(const QDate &date);
    static QString storedDate(const QDate &date);

    // The note's header row (shd) as the screen shows it; empty when the note is gone.
    QVariantMap header(qint64 psid) const;

    // The contact data of a customer by exact name: 客户编号, 送货地址, 联系电话, 手机, 联系人.
    std::optional<QVariantMap> customerData(const QString &customerName) const;

    static bool isHeaderColumn(const QString &column);

    Register::Line newLine(qint64 psid) const;
    void deleteLine(qint64 psid, qint64 spid);

    struct Totals
    {
        double total = 0;
        QString words;
    };
    // Header and lines in one transaction; the totals are those of the stored lines.
    // A failure writes nothing and reports "数据保存不成功！".
    Totals save(qint64 psid, const QVariantMap &header, const QList<Register::Line> &lines);

private:
    QSqlDatabase m_db;
};
