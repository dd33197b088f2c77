#pragma once

#include "core/masterdata/CustomerTree.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

// "新建客户": the new customer's data; the hidden mode sx is "s" (beside) or "x" (under).
class Acustform : public QDialog
{
    Q_OBJECT

public:
    explicit Acustform(QWidget *parent = nullptr);

    void reset(CustomerTree::Placement placement);
    CustomerTree::Placement placement() const;
    CustomerTree::NewCustomer customer() const;

    // Asked on "确定&T" with the typed name: a refusal message keeps the box open on the name.
    using NameCheck = std::function<QString(const QString &name)>;
    void setNameCheck(NameCheck check) { m_nameCheck = std::move(check); }

private:
    QLineEdit *m_khno, *m_khmc, *m_shdz, *m_lxdh, *m_sj, *m_lxr, *m_bz, *m_cz;
    QCheckBox *m_dj;
    QLabel *m_sx;
    NameCheck m_nameCheck;
};
