#pragma once

#include "core/delivery/WorkingLines.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QVariantMap>

// The customer's working lines at this desk for the grid hgrid; only 数量 and 其它1 are edited here, and
// each edit is written at once with what it recomputes.
class WorkingLinesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    WorkingLinesModel(const QSqlDatabase &db, const QString &desk, QObject *parent = nullptr);

    // The grid's columns, in the order line grids show them.
    static const QStringList &fields();

    void setCustomer(const QString &customerName, const QVariant &customerPsid);
    QString customerName() const { return m_customerName; }
    QVariant customerPsid() const { return m_customerPsid; }
    // Whose lines the grid shows: the customer at this desk.
    WorkingLines::Owner owner() const { return {m_customerName, m_customerPsid, m_desk}; }
    void reload();

    QVariant lineId(int row) const;
    int rowOfLine(const QVariant &lineId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void linesChanged();
    void failed(const QString &message);

private:
    QSqlDatabase m_db;
    QString m_desk;
    QString m_customerName;
    QVariant m_customerPsid;
    QList<QVariantMap> m_rows;
};
