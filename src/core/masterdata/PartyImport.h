#pragma once

#include "core/io/SheetImport.h"
#include "core/io/SheetTable.h"

#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>

// Imports customers (cust) or suppliers (gys) from a sheet whose column titles are the table's
// column names. A row whose key is already taken is skipped and the stored row left as it is:
// customers by their name (compared trimmed, the same-name rule), suppliers by 编号. New rows get
// their pinyin initials at once, so a search finds them, and customers come in at the top of the
// tree. Every value is bound. Works in slices; rows written before a failure stay written.
class PartyImport : public SheetImport
{
public:
    enum class Kind { Customers, Suppliers };

    // Throws CoreError when a column is missing and ImportRefused when a cell holds no readable
    // value; nothing is written then.
    PartyImport(const QSqlDatabase &db, Kind kind, SheetTable table);

    static QString successMessage(Kind kind);

    int total() const override { return m_table.dataRowCount(); }
    int done() const override { return m_next; }
    int added() const { return m_added; }
    int skipped() const { return m_skipped; }

    void importNext(int maxRows) override;

private:
    QString keyOf(int dataRow) const;

    QSqlDatabase m_db;
    Kind m_kind;
    SheetTable m_table;
    QStringList m_columns;   // sheet title = table column
    QList<int> m_indexes;    // where each column sits in the sheet
    int m_keyIndex = -1;
    int m_nameIndex = -1;
    QSet<QString> m_taken;   // keys stored before and during this import
    int m_next = 0;
    int m_added = 0;
    int m_skipped = 0;
};
