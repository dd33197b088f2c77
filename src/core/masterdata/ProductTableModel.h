#pragma once

#include <QSqlTableModel>

// The product list `sp` in batch mode: edits stay pending until submitAll(), revertAll() drops them.
// Every row written from it gets its 拼音码 and 拼音首字母 from 名称. The search text is bound through a one-row
// temporary table, so the typed text never becomes part of the SQL.
class ProductTableModel : public QSqlTableModel
{
    Q_OBJECT

public:
    explicit ProductTableModel(const QSqlDatabase &db, QObject *parent = nullptr);

    // Empty: every product ordered by 商品编号; otherwise the seven-column search ordered by 编号.
    void setSearchText(const QString &text);
    QString searchText() const { return m_searchText; }
    bool reload();

private:
    void fillPinyin(QSqlRecord &record);

    QString m_searchText;
};
