#pragma once

#include "core/masterdata/CustomerTree.h"

#include <QDialog>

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

private:
    QLineEdit *m_khno, *m_khmc, *m_shdz, *m_lxdh, *m_sj, *m_lxr, *m_bz, *m_cz;
    QCheckBox *m_dj;
    QLabel *m_sx;
};
