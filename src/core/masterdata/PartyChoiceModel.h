#pragma once

#include "core/masterdata/PartyTableModel.h"

#include <QSqlQueryModel>

// The rows of the customer chooser (scustForm: 客户编号, 客户名称, 送货地址, 联系电话) or the
// supplier chooser (sgysform: 编号, 名称, 地址, 电话), each with its key in the hidden first
// column, so a pick names one row even where data from before the same-name rule has two.
// The typed text filters the code, the name and both pinyin initials; it is always bound.
class PartyChoiceModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    using Kind = PartyTableModel::Kind;

    PartyChoiceModel(const QSqlDatabase &db, Kind kind, QObject *parent = nullptr);

    void setSearchText(const QString &text);
    // The key (psid or id), code and name of a row.
    QVariant keyAt(int row) const;
    QString codeAt(int row) const;
    QString nameAt(int row) const;

private:
    QSqlDatabase m_db;
    Kind m_kind;
};
