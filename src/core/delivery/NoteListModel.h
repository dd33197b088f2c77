#pragma once

#include "core/delivery/BoundSql.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

// The notes of a register query, loaded a page at a time as the view scrolls, so the first
// rows of any query show at once however many notes are stored. Rows are painted in the
// colour of their status; unprinted notes can be edited in place (written at once), and the
// batch screen ticks 选择 as pending marks. 选择 shows the marks of one desk (NoteMarks), read
// once per query or refresh, never per row.
class NoteListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit NoteListModel(const QSqlDatabase &db, QObject *parent = nullptr);

    void setQuery(const BoundSql &query);
    const BoundSql &query() const { return m_query; }
    // Re-runs the query, keeping at least as many rows loaded as before.
    void refresh();
    void setPageSize(int rows) { m_pageSize = rows; }

    // Header edits of unprinted notes (the register) or ticking 选择 (the batch screen).
    void setHeaderEditing(bool enabled) { m_headerEditing = enabled; }
    void setMarking(bool enabled) { m_marking = enabled; }
    // Whose marks 选择 shows, from the next query or refresh on; none before this is called.
    void setDesk(const QString &desk) { m_desk = desk; }
    QHash<qint64, bool> pendingMarks() const { return m_pendingMarks; }
    void clearPendingMarks();

    int column(const QString &name) const { return m_fields.indexOf(name); }
    QString fieldName(int column) const { return m_fields.value(column); }
    QStringList fields() const { return m_fields; }
    QVariant value(int row, const QString &column) const;
    qint64 psid(int row) const;
    int rowOf(qint64 psid) const;
    bool isLoadedCompletely() const { return m_atEnd; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;
    // Sorts the rows already loaded; later pages are merged into the same order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void editFailed(const QString &message);

private:
    QVector<QVector<QVariant>> loadPage(int offset, int rows);
    void loadMarks();
    void reloadRow(int row);
    void sortRows();

    QSqlDatabase m_db;
    BoundSql m_query;
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
    QHash<qint64, bool> m_pendingMarks;
    QString m_desk;
    QSet<qint64> m_marked;
    int m_pageSize = 200;
    int m_fetched = 0;
    bool m_atEnd = true;
    bool m_headerEditing = false;
    bool m_marking = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
