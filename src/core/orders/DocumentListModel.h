#pragma once

#include "core/orders/DocumentTables.h"

#include <QSqlQueryModel>

// The list of headers of one document type, newest number first: the 200 newest without a search,
// every header whose listed columns contain the text with one. Rows are fetched as the list scrolls.
class DocumentListModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    static constexpr int defaultLimit = 200;

    DocumentListModel(const QSqlDatabase &db, const DocumentTables &tables, QObject *parent = nullptr);

    void setSearchText(const QString &text);
    QString searchText() const { return m_search; }
    void reload();

    // The row's value of a column.
    QVariant value(int row, const QString &column) const;
    bool isApproved(int row) const;

private:
    QSqlDatabase m_db;
    DocumentTables m_tables;
    QString m_search;
};
