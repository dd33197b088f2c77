#pragma once

#include <QSet>
#include <QSqlTableModel>
#include <QStringList>

// The customer list (cust) or the supplier list (gys) in batch mode: edits stay pending until
// savePending(), revertAll() drops them. Every row written gets 拼音 and 拼音首字母 from its name.
// The search text is bound through a one-row temporary table, so typed text never becomes SQL.
// Customers keep their rules when written: no two of one name (a new name carries the working
// lines along, as a rename in the tree does), a blank name refused, and a deletion refused while
// the customer has sub-customers and otherwise taking its prices and working lines with it, all in
// the save's one transaction, so "取消" before saving brings everything back.
class PartyTableModel : public QSqlTableModel
{
    Q_OBJECT

public:
    enum class Kind { Customers, Suppliers };

    PartyTableModel(const QSqlDatabase &db, Kind kind, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString nameColumn() const;
    // Empty: every row by code; otherwise the rows where any searched column contains the text.
    void setSearchText(const QString &text);
    QString searchText() const { return m_searchText; }
    static QStringList searchColumns(Kind kind);
    // The statement select() runs (its query plan is checked).
    using QSqlTableModel::selectStatement;

    // Writes every pending row in one transaction. Refusals (CoreError with the message the clerk
    // needs) come before anything is written and leave the edits pending.
    void savePending();

    // The refusal of deleting this customer now, or an empty text when it may go.
    static QString deleteRefusal(const QSqlDatabase &db, const QVariant &psid);

    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    void revertRow(int row) override;
    bool select() override;

protected:
    QString orderByClause() const override;
    bool insertRowIntoTable(const QSqlRecord &values) override;
    bool updateRowInTable(int row, const QSqlRecord &values) override;
    bool deleteRowFromTable(int row) override;

private:
    void checkPending() const;
    void fillInitials(QSqlRecord &record) const;
    QString searchTable() const;

    Kind m_kind;
    QString m_searchText;
    QSet<int> m_pendingDeletes; // psid of stored customers marked for deletion
};
