#pragma once

#include "core/delivery/WorkingLines.h"
#include "core/io/SheetImport.h"
#include "core/io/SheetTable.h"

#include <QSqlDatabase>

#include <functional>

// "导入客户订单": a customer's order sheet (columns 名称, 单位, 客户名称, 数量) becomes working lines
// of the customer the note is written for. A row takes the first product that matches its name,
// unit and the customer the product belongs to (sp.客户名称), priced with the product's base price
// 售价; a row without such a product is skipped. Every line is added, never merged with lines
// already there. Works in slices; lines written before a failure stay written.
class OrderSheetImport : public SheetImport
{
public:
    static QString successMessage() { return QStringLiteral("导入操作成功！"); }

    // Throws CoreError when a column is missing and ImportRefused when a cell holds no readable value.
    OrderSheetImport(const QSqlDatabase &db, SheetTable table, const WorkingLines::Owner &customer);

    int total() const override { return m_table.dataRowCount(); }
    int done() const override { return m_next; }
    int added() const { return m_added; }
    int skipped() const { return m_skipped; }

    // A 数量 that is not a number ends the import with CoreError; the lines before it stay.
    void importNext(int maxRows) override;

private:
    QSqlDatabase m_db;
    SheetTable m_table;
    WorkingLines::Owner m_customer;
    int m_name = -1;
    int m_unit = -1;
    int m_owner = -1;
    int m_quantity = -1;
    int m_next = 0;
    int m_added = 0;
    int m_skipped = 0;
};
