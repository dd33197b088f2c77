#pragma once

#include "core/io/SheetImport.h"
#include "core/io/SheetTable.h"
#include "core/orders/DocumentTables.h"

#include <QSqlDatabase>

// "导入订单": the rows of a customer's sheet become lines of one document. A row is taken when its
// 订单数量 is a number above 0; its other columns are copied when not empty, 金额 = 订单数量 × 单价
// to two decimals. Works in slices; rows written before a failure stay.
class DocumentLineImport : public SheetImport
{
public:
    static QString successMessage() { return QStringLiteral("客户订单产品已导入！"); }
    static QString successCaption() { return QStringLiteral("操作提示"); }
    static QString failureCaption() { return QStringLiteral("错误提示"); }
    // Refused before anything is written: an approved document, a sheet without 订单数量, an
    // unreadable cell in a column taken.
    DocumentLineImport(const QSqlDatabase &db, const DocumentTables &tables, const QString &number, SheetTable table);

    int total() const override { return m_table.dataRowCount(); }
    int done() const override { return m_next; }
    int added() const { return m_added; }
    void importNext(int maxRows) override;

private:
    QSqlDatabase m_db;
    DocumentTables m_tables;
    QString m_number;
    SheetTable m_table;
    QList<QPair<QString, int>> m_textColumns; // line column, sheet column
    int m_quantity = -1;
    int m_price = -1;
    int m_next = 0;
    int m_added = 0;
};
