/*
 * Collects a new customer's data in a dialog and returns it, along with whether the customer goes
 * beside or under the selected one. reset must be called before each exec to clear the previous
 * entry and set the placement. After an accepted exec, placement() reads the hidden label sx and
 * customer() copies each field. OK accepts only when the name is not blank and the name check, if
 * set, returns no refusal.
 */
#include "ui/masterdata/Acustform.h"

#include "ui/widgets/MessageBoxes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Acustform::Acustform(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Acustform"));
    setWindowTitle(QStringLiteral("新建客户"));
    auto *form = new QFormLayout(this);
    // Each call adds one labelled row, so the on-screen order is the call order, with 传真 above 备注.
    auto edit = [&](const char *name, const QString &label) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(label, e);
        return e;
    };
    m_khno = edit("khno", QStringLiteral("客户编号"));
    m_khmc = edit("khmc", QStringLiteral("客户名称/类别"));
    m_shdz = edit("shdz", QStringLiteral("送货地址"));
    m_lxdh = edit("lxdh", QStringLiteral("联系电话"));
    m_sj = edit("sj", QStringLiteral("手机"));
    m_lxr = edit("lxr", QStringLiteral("联系人"));
    m_cz = edit("cz", QStringLiteral("传真"));
    m_bz = edit("bz", QStringLiteral("备注"));
    m_dj = new QCheckBox(QStringLiteral("不打印单价、金额"), this);
    m_dj->setObjectName(QStringLiteral("dj"));
    form->addRow(QString(), m_dj);
    // sx is never shown; its text, "s" by default, is the only store of the placement.
    m_sx = new QLabel(QStringLiteral("s"), this);
    m_sx->setObjectName(QStringLiteral("sx"));
    m_sx->hide();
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
        // Blank or whitespace-only names are ignored silently, leaving the dialog open.
        if (m_khmc->text().trimmed().isEmpty())
            return;
        if (m_nameCheck) {
            // A non-empty string means refused, and that string is shown to the clerk as the
            // warning text.
            const QString refusal = m_nameCheck(m_khmc->text());
            if (!refusal.isEmpty()) {
                MessageBoxes::warning(this, refusal);
                m_khmc->setFocus();
                // Selecting the name means the clerk can retype it straight away.
                m_khmc->selectAll();
                return;
            }
        }
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void Acustform::reset(CustomerTree::Placement placement)
{
    // All eight edits are emptied, since the same dialog object is shown again for each new
    // customer.
    for (QLineEdit *e : {m_khno, m_khmc, m_shdz, m_lxdh, m_sj, m_lxr, m_bz, m_cz})
        e->clear();
    m_dj->setChecked(false);
    // Beside, or any value other than Under, becomes "s".
    m_sx->setText(placement == CustomerTree::Placement::Under ? QStringLiteral("x") : QStringLiteral("s"));
    m_khmc->setFocus();
}

CustomerTree::Placement Acustform::placement() const
{
    // Only "x" means Under; any other text falls back to Beside.
    return m_sx->text() == QLatin1String("x") ? CustomerTree::Placement::Under : CustomerTree::Placement::Beside;
}

CustomerTree::NewCustomer Acustform::customer() const
{
    CustomerTree::NewCustomer c;
    c.code = m_khno->text();
    // The name is returned untrimmed.
    c.name = m_khmc->text();
    c.address = m_shdz->text();
    c.phone = m_lxdh->text();
    c.mobile = m_sj->text();
    c.contact = m_lxr->text();
    c.remark = m_bz->text();
    c.fax = m_cz->text();
    c.hidePrices = m_dj->isChecked();
    return c;
}
