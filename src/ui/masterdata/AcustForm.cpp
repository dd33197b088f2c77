/*
 * Builds the new-customer dialog: eight line edits, a hide-prices check box and a hidden label
 * that carries the placement, then hands what was typed back to the caller. The caller calls reset
 * with a placement before exec and, after an accepted exec, reads placement() and customer(). The
 * placement travels only through the hidden label's text, "s" for beside and "x" for under. The OK
 * button accepts only when the name is not blank and the optional name check returns an empty
 * string.
 */
#include "ui/masterdata/AcustForm.h"

#include "ui/widgets/MessageBoxes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AcustForm::AcustForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Acustform"));
    setWindowTitle(QStringLiteral("新建客户"));
    auto *form = new QFormLayout(this);
    // Makes a line edit with the given object name and adds it as a labelled row; rows appear in
    // call order, so fax is shown before remark.
    auto edit = [&](const char *name, const QString &label) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(label, e);
        return e;
    };
    m_codeEdit = edit("khno", QStringLiteral("客户编号"));
    m_nameEdit = edit("khmc", QStringLiteral("客户名称/类别"));
    m_addressEdit = edit("shdz", QStringLiteral("送货地址"));
    m_phoneEdit = edit("lxdh", QStringLiteral("联系电话"));
    m_mobileEdit = edit("sj", QStringLiteral("手机"));
    m_contactEdit = edit("lxr", QStringLiteral("联系人"));
    m_faxEdit = edit("cz", QStringLiteral("传真"));
    m_remarkEdit = edit("bz", QStringLiteral("备注"));
    m_hidePricesBox = new QCheckBox(QStringLiteral("不打印单价、金额"), this);
    m_hidePricesBox->setObjectName(QStringLiteral("dj"));
    form->addRow(QString(), m_hidePricesBox);
    // Starts as "s", so a form opened without reset reads back as Beside.
    m_placementLabel = new QLabel(QStringLiteral("s"), this);
    m_placementLabel->setObjectName(QStringLiteral("sx"));
    m_placementLabel->hide();
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("确定&T"), this);
    ok->setObjectName(QStringLiteral("okbtn"));
    ok->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("关闭&X"), this);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    form->addRow(buttons);
    // An empty name leaves the box open and does nothing; a name another customer has is refused
    // here, so the clerk can change it without typing the rest again.
    connect(ok, &QPushButton::clicked, this, [this] {
        // A name of only spaces counts as empty too; no message is shown and the dialog stays
        // open.
        if (m_nameEdit->text().trimmed().isEmpty())
            return;
        if (m_nameCheck) {
            // The check gets the untrimmed text as typed.
            const QString refusal = m_nameCheck(m_nameEdit->text());
            if (!refusal.isEmpty()) {
                MessageBoxes::warning(this, refusal);
                // Focus and selection put the name back under the cursor, so the next typing
                // replaces the refused name.
                m_nameEdit->setFocus();
                m_nameEdit->selectAll();
                return;
            }
        }
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void AcustForm::reset(CustomerTree::Placement placement)
{
    // The dialog is reused for each new customer, so every one of the eight edits is cleared here;
    // otherwise the previous customer's data would show.
    for (QLineEdit *e : {m_codeEdit, m_nameEdit, m_addressEdit, m_phoneEdit, m_mobileEdit, m_contactEdit, m_remarkEdit, m_faxEdit})
        e->clear();
    m_hidePricesBox->setChecked(false);
    // Every placement other than Under is stored as "s".
    m_placementLabel->setText(placement == CustomerTree::Placement::Under ? QStringLiteral("x") : QStringLiteral("s"));
    m_nameEdit->setFocus();
}

CustomerTree::Placement AcustForm::placement() const
{
    // Any text other than exactly "x" reads as Beside.
    return m_placementLabel->text() == QLatin1String("x") ? CustomerTree::Placement::Under : CustomerTree::Placement::Beside;
}

CustomerTree::NewCustomer AcustForm::customer() const
{
    CustomerTree::NewCustomer c;
    // The texts are copied as typed, untrimmed; trimming the name is left to the caller.
    c.code = m_codeEdit->text();
    c.name = m_nameEdit->text();
    c.address = m_addressEdit->text();
    c.phone = m_phoneEdit->text();
    c.mobile = m_mobileEdit->text();
    c.contact = m_contactEdit->text();
    c.remark = m_remarkEdit->text();
    c.fax = m_faxEdit->text();
    c.hidePrices = m_hidePricesBox->isChecked();
    return c;
}
