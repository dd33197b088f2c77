#pragma once

#include "core/masterdata/LookupLists.h"

#include <QAbstractListModel>
#include <QSqlDatabase>

// The entries of one look-up category as the settings screen edits them: added, renamed and
// removed in memory, across categories, and written together by save() in one transaction.
// A new entry belongs to the category shown when it was added.
class LookupEntriesModel : public QAbstractListModel
{
public:
    explicit LookupEntriesModel(const QSqlDatabase &db, QObject *parent = nullptr);

    // Reads every entry afresh; pending changes are dropped.
    void reload();
    // Shows the entries of the category (zllb.zid); pending changes of others are kept.
    void setCategory(const QVariant &zid);
    QVariant category() const { return m_category; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Appends an empty entry to the shown category; returns its row, or -1 without a category.
    int addEntry();
    void removeEntry(int row);
    bool isDirty() const;

    // Writes every pending change (LookupLists::saveEntries) and reads the lists afresh. New entries
    // left empty are dropped; a refusal or failure (CoreError) writes nothing and keeps them pending.
    void save();

private:
    struct Row
    {
        LookupLists::Entry entry;
        bool changed = false;
    };
    void show(const QList<LookupLists::Entry> &stored);
    void showCategory();

    QSqlDatabase m_db;
    QList<Row> m_rows;  // every entry of every category, pending changes included
    QList<int> m_shown; // rows of m_rows in the shown category, not removed
    QVariant m_category;
};
