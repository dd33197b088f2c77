#pragma once

#include "core/masterdata/PartyTableModel.h"
#include "ui/widgets/ListPage.h"

// "客户资料" (custForm) and "供应商资料" (gysForm): the customer or supplier list on the shared list
// page, with batch editing, search, grid print, the two exports and the sheet import. The customer
// list refuses to delete a customer with sub-customers at once, and tells the other screens (the
// customer tree) when customers changed: after a save, an import and on closing.
class PartyListPage : public ListPage
{
    Q_OBJECT

public:
    using Kind = PartyTableModel::Kind;

    PartyListPage(AppContext *context, Kind kind, QWidget *parent = nullptr);
    ~PartyListPage() override;

    PartyTableModel *parties() const { return m_parties; }
    // Imports a file as the button does after its file dialog (tests and drag-and-drop).
    void importFile(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void left() override;
    void writePending() override;
    void reload() override;
    void saved() override;

private:
    bool isCustomers() const { return m_kind == Kind::Customers; }
    QString title() const;
    void setUpColumns();
    void deleteCurrent();
    void print();
    ImportFactory importFactory() const;

    Kind m_kind;
    PartyTableModel *m_parties;
};
