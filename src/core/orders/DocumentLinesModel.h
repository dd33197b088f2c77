#pragma once

#include "core/orders/DocumentTables.h"

#include <QSqlTableModel>

// The lines of one document in batch mode: edits stay in memory until write() stores them all in one
// transaction (the grid is left, or 保存), revertAll() drops them. A change of 数量, 单价 or 折扣
// recomputes 金额 at once. A read-only model (an approved document) takes no edit.
class DocumentLinesModel : public QSqlTableModel
{
    Q_OBJECT

public:
    DocumentLinesModel(const QSqlDatabase &db, const DocumentTables &tables, QObject *parent = nullptr);

    // Shows the lines of the number (pending changes are dropped: write first).
    void setNumber(const QString &number);
    QString number() const { return m_number; }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Columns the clerk never types (送货数量, 剩余数量: posting keeps them).
    void setReadOnlyColumns(const QStringList &columns) { m_readOnlyColumns = columns; }
    bool isReadOnly() const { return m_readOnly; }

    // "增加": a pending line of the document; returns its row.
    int appendLine();
    // Sets the columns of a row as one edit (a product picked onto the current line).
    void setValues(int row, const QVariantMap &values);
    // The row's value of a column, and the row holding a line ID (-1: none).
    QVariant value(int row, const QString &column) const;
    int rowOfLine(const QVariant &id) const;

    // Stores every pending change in one transaction; on failure nothing is stored, the changes stay
    // pending, and CoreError says "数据保存不成功！" with the reason. Refused for an approved document.
    // Values are stored as Documents::storedLineValue gives them (a product code trimmed).
    void write();

    // The clerk's unsaved new lines and changed values, to put back on the lines reread after a
    // write that a larger transaction rolled back.
    struct Pending
    {
        QList<QVariantMap> added;
        QList<QPair<QVariant, QVariantMap>> changed; // line ID, changed columns
    };
    Pending pending() const;
    void restore(const Pending &pending);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static const QString saveFailed;

protected:
    QString selectStatement() const override;

private:
    QSqlDatabase m_db;
    DocumentTables m_tables;
    QString m_number;
    bool m_readOnly = false;
    QStringList m_readOnlyColumns;
    int m_owner = 0; // this model's row in the connection's table of shown numbers
};
