#pragma once

#include "core/masterdata/CustomerTree.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

// The new-customer box "新建客户" (window Acustform): the new customer's data, placed beside the
// selected customer or under it as its sub-customer.
class AcustForm : public QDialog
{
    Q_OBJECT

public:
    explicit AcustForm(QWidget *parent = nullptr);

    void reset(CustomerTree::Placement placement);
    CustomerTree::Placement placement() const;
    CustomerTree::NewCustomer customer() const;

    // Asked on "确定&T" with the typed name: a refusal message keeps the box open on the name.
    using NameCheck = std::function<QString(const QString &name)>;
    void setNameCheck(NameCheck check) { m_nameCheck = std::move(check); }

private:
    QLineEdit *m_codeEdit;      // khno
    QLineEdit *m_nameEdit;      // khmc
    QLineEdit *m_addressEdit;   // shdz
    QLineEdit *m_phoneEdit;     // lxdh
    QLineEdit *m_mobileEdit;    // sj
    QLineEdit *m_contactEdit;   // lxr
    QLineEdit *m_remarkEdit;    // bz
    QLineEdit *m_faxEdit;       // cz
    QCheckBox *m_hidePricesBox; // dj: 不打印单价、金额
    QLabel *m_placementLabel;   // sx, hidden: "s" beside, "x" under
    NameCheck m_nameCheck;
};
