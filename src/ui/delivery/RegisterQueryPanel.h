#pragma once

#include "core/delivery/RegisterFilter.h"
#include "core/delivery/RegisterLookups.h"

#include <QGroupBox>

class QComboBox;
class QDateEdit;
class QLineEdit;

// The register's query panel "送货单记录查询": free text, customer, the fields with their look-up
// lists, the date range and the product search. It holds no data of its own: every change of a
// filter edit tells the page the new filter, the product search its text.
class RegisterQueryPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit RegisterQueryPanel(QWidget *parent = nullptr);

    RegisterFilter filter() const;
    // Refills the look-up lists; the customer box keeps what it shows.
    void setLookupLists(const RegisterLookups::Lists &lists);

signals:
    void filterChanged(const RegisterFilter &filter);
    void productSearchChanged(const QString &text);

private:
    QLineEdit *addLookupRow(const char *editName, const char *listName, const QString &label, const char *labelName,
                            QComboBox *&list);
    QLineEdit *addDateRow(const char *editName, const char *pickerName, const QString &label, const QDate &date);

    QLineEdit *m_freeTextEdit;   // locedit
    QComboBox *m_customerBox;    // khedit
    QLineEdit *m_statusEdit;     // ztedit, list szt
    QLineEdit *m_vehicleEdit;    // cpedit, list scp
    QLineEdit *m_makerEdit;      // kdedit, list skd
    QLineEdit *m_salesmanEdit;   // ywedit, list syw
    QLineEdit *m_paymentEdit;    // skedit, list skloc
    QLineEdit *m_signerEdit;     // qhedit, list sqh
    QLineEdit *m_dateFromEdit;   // rqedit, picker sfd
    QLineEdit *m_dateToEdit;     // TqEdit, picker std
    QLineEdit *m_productSearch;  // sploc
    QComboBox *m_statusList = nullptr;
    QComboBox *m_vehicleList = nullptr;
    QComboBox *m_makerList = nullptr;
    QComboBox *m_salesmanList = nullptr;
    QComboBox *m_paymentList = nullptr;
    QComboBox *m_signerList = nullptr;
};
