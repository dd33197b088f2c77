#pragma once

#include "core/io/SheetImport.h"
#include "core/io/SheetTable.h"

#include <QSqlDatabase>

#include <functional>

// Imports the product rows of a sheet into `sp`: a row whose 产品编号 exists is skipped and the
// stored product left as it is; other rows are written as new products. Works in slices so a
// screen can show progress and stay responsive; rows written before a failure stay written.
class ProductImport : public SheetImport
{
public:
    static QString successMessage() { return QStringLiteral("导入操作成功！"); }

    // Throws CoreError when a column the import needs is missing, and ImportRefused when a cell of
    // such a column holds no readable value; nothing is written then.
    ProductImport(const QSqlDatabase &db, SheetTable table);

    int total() const override { return m_table.dataRowCount(); }
    int done() const override { return m_next; }
    int added() const { return m_added; }
    int skipped() const { return m_skipped; }

    // Imports up to maxRows more rows in one transaction. On a value that does not convert the rows
    // before it are committed and CoreError is thrown.
    void importNext(int maxRows) override;

private:
    struct Mapping
    {
        QString sheetColumn;
        QString spColumn;
        bool numeric;
        int index = -1;
    };

    QSqlDatabase m_db;
    SheetTable m_table;
    QList<Mapping> m_mappings;
    int m_codeIndex = -1;
    int m_next = 0;
    int m_added = 0;
    int m_skipped = 0;
};
