#pragma once

#include "core/delivery/BoundSql.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQueryModel>

// The rows of a picker, fetched as the list scrolls, with the clerk's ticks (column 选择) and the
// cells the clerk may type (颜色) held here in memory, by the row's key (the first column). Two
// clerks, or two dialogs, never see each other's ticks; a new query keeps the ticks of the same keys.
class PickerModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    PickerModel(const QSqlDatabase &db, const QStringList &editableColumns, QObject *parent = nullptr);

    // Shows the statement's rows (nothing for nullopt); ticks and typed cells stay.
    void setStatement(const std::optional<BoundSql> &statement);

    qint64 key(int row) const;
    QVariant value(int row, const QString &column) const;

    bool isTicked(qint64 key) const { return m_ticks.contains(key); }
    void setTicked(qint64 key, bool ticked);
    void tick(const QList<qint64> &keys);
    void clearTicks();
    // Ticked keys in the order they were ticked.
    QList<qint64> tickedKeys() const { return m_tickOrder; }
    // A typed cell of the key, or null when none was typed.
    QVariant typed(qint64 key, const QString &column) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void ticksChanged();

private:
    int tickColumn() const;

    QSqlDatabase m_db;
    QStringList m_editable;
    QSet<qint64> m_ticks;
    QList<qint64> m_tickOrder;
    QHash<qint64, QHash<QString, QVariant>> m_typed;
};
