#pragma once

#include <QVariant>
#include <QWidget>

class AcustForm;
class AppContext;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// The customer group of the main window: the search Lnode, "新建客户" with its menu khmenu and
// the tree trv, whose selection is the customer the entry page and the register work on.
class CustomerTreePanel : public QWidget
{
    Q_OBJECT

public:
    // Uses the given tree (the main window's trv), or makes its own.
    explicit CustomerTreePanel(AppContext *context, QTreeWidget *tree = nullptr, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    QVariant selectedPsid() const;

public slots:
    void rebuild();
    void selectCustomer(const QVariant &psid);
    void renameNode(const QVariant &psid, const QString &name);

signals:
    void customerSelected(const QVariant &psid); // any change of selection
    void customerClicked(const QVariant &psid);  // a click: balance, register list, entry page to front
    void customerSearched(const QVariant &psid, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void newCustomer(bool under);
    void renameCustomer();
    void deleteCustomer();
    void moveOut();
    void dropOn(QTreeWidgetItem *dragged, QTreeWidgetItem *target);
    QTreeWidgetItem *itemOf(const QVariant &psid) const;

    AppContext *m_context;
    QTreeWidget *m_tree;
    QLineEdit *m_search;
    QMenu *m_menu;
    AcustForm *m_newCustomerForm;
    QTreeWidgetItem *m_dragged = nullptr;
};
