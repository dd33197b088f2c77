/*
 * Builds the query group box as a form of rows: free text, an editable customer box, six text
 * edits each paired with a narrow look-up list, two date edits each paired with a calendar picker,
 * and the product search. The edits alone hold the query. filter() reads them all anew on each
 * call. Any text change in a filter edit or the customer box emits filterChanged with that fresh
 * filter. The product search stays outside the filter and emits only its own text, and
 * setLookupLists refills the lists without firing a filter change from the customer box.
 */
#include "ui/delivery/RegisterQueryPanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QLineEdit *namedEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// Clearing before adding replaces the whole list, so an entry dropped from the source disappears;
// clear() does not emit activated, so the paired edit keeps its text.
void refill(QComboBox *list, const QStringList &values)
{
    list->clear();
    list->addItems(values);
}

} // namespace

RegisterQueryPanel::RegisterQueryPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("送货单记录查询"), parent)
{
    auto *form = new QFormLayout(this);
    m_freeTextEdit = namedEdit("locedit", this);
    form->addRow(QStringLiteral("智能查询"), m_freeTextEdit);

    m_customerBox = new QComboBox(this);
    m_customerBox->setObjectName(QStringLiteral("khedit"));
    m_customerBox->setEditable(true);
    // Typed text is never added as an item, so the box holds only what setLookupLists supplies and
    // typed text stays a partial match in filter().
    m_customerBox->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("客户名称"), m_customerBox);

    // Labels the firm may rename (界面设置) carry the name the captions address.
    m_statusEdit = addLookupRow("ztedit", "szt", QStringLiteral("状态"), "", m_statusList);
    m_vehicleEdit = addLookupRow("cpedit", "scp", QStringLiteral("车牌"), "cp", m_vehicleList);
    m_makerEdit = addLookupRow("kdedit", "skd", QStringLiteral("开单人"), "", m_makerList);
    m_salesmanEdit = addLookupRow("ywedit", "syw", QStringLiteral("业务员"), "slywy", m_salesmanList);
    m_paymentEdit = addLookupRow("skedit", "skloc", QStringLiteral("收款方式"), "sskfs", m_paymentList);
    m_signerEdit = addLookupRow("qhedit", "sqh", QStringLiteral("签回人"), "", m_signerList);

    // The pickers start 30 days back and at today, but the edits start empty: a date reaches an
    // edit only when its picker's date changes.
    m_dateFromEdit = addDateRow("rqedit", "sfd", QStringLiteral("日期从"), QDate::currentDate().addDays(-30));
    m_dateToEdit = addDateRow("TqEdit", "std", QStringLiteral("日期到"), QDate::currentDate());
    // Return in the From edit moves focus to the To edit; qOverload selects the no-argument
    // setFocus.
    connect(m_dateFromEdit, &QLineEdit::returnPressed, m_dateToEdit, qOverload<>(&QWidget::setFocus));

    m_productSearch = namedEdit("sploc", this);
    form->addRow(QStringLiteral("查找送货单产品："), m_productSearch);

    // One lambda serves every edit: it ignores the changed text and rebuilds the whole filter, so
    // each emission carries all fields.
    const auto tellFilter = [this] { emit filterChanged(filter()); };
    for (QLineEdit *edit : {m_freeTextEdit, m_statusEdit, m_vehicleEdit, m_makerEdit, m_salesmanEdit, m_paymentEdit,
                            m_signerEdit, m_dateFromEdit, m_dateToEdit})
        connect(edit, &QLineEdit::textChanged, this, tellFilter);
    connect(m_customerBox, &QComboBox::currentTextChanged, this, tellFilter);
    connect(m_productSearch, &QLineEdit::textChanged, this, &RegisterQueryPanel::productSearchChanged);
}

// An edit with its look-up list; picking an entry copies its text into the edit.
QLineEdit *RegisterQueryPanel::addLookupRow(const char *editName, const char *listName, const QString &label,
                                            const char *labelName, QComboBox *&list)
{
    QLineEdit *edit = namedEdit(editName, this);
    // list is a reference to the member pointer, so the caller's list member is set here; the
    // lambda captures the local copy of the pointer.
    list = new QComboBox(this);
    list->setObjectName(QLatin1String(listName));
    // At most 24 pixels wide, the box shows little more than its drop arrow beside the edit.
    list->setMaximumWidth(24);
    QComboBox *picked = list;
    // activated fires only on a user's pick, not on clear or addItems, so a refill never
    // overwrites the edit; the edit's textChanged then emits the filter.
    connect(list, &QComboBox::activated, this, [edit, picked](int index) { edit->setText(picked->itemText(index)); });
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(list);
    auto *text = new QLabel(label, this);
    text->setObjectName(QLatin1String(labelName));
    text->setBuddy(edit);
    // The QFormLayout created first in the constructor is this box's layout, so these helpers work
    // only after it exists.
    static_cast<QFormLayout *>(layout())->addRow(text, row);
    return edit;
}

// A range edit with its date picker; a picked date is written into the edit.
QLineEdit *RegisterQueryPanel::addDateRow(const char *editName, const char *pickerName, const QString &label,
                                          const QDate &date)
{
    QLineEdit *edit = namedEdit(editName, this);
    auto *picker = new QDateEdit(date, this);
    picker->setObjectName(QLatin1String(pickerName));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Qt::ISODate writes yyyy-MM-dd, the same form the picker displays.
    connect(picker, &QDateEdit::dateChanged, this, [edit](const QDate &picked) { edit->setText(picked.toString(Qt::ISODate)); });
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(picker);
    static_cast<QFormLayout *>(layout())->addRow(label, row);
    return edit;
}

RegisterFilter RegisterQueryPanel::filter() const
{
    RegisterFilter f;
    f.freeText = m_freeTextEdit->text();
    f.customer = m_customerBox->currentText();
    // A name of the list is matched whole; typed text that is no name of the list, as a part.
    f.customerPicked = !f.customer.isEmpty() && m_customerBox->findText(f.customer, Qt::MatchExactly) > 0;
    f.status = m_statusEdit->text();
    f.vehicle = m_vehicleEdit->text();
    f.signer = m_signerEdit->text();
    f.maker = m_makerEdit->text();
    f.salesman = m_salesmanEdit->text();
    f.payment = m_paymentEdit->text();
    f.dateFrom = m_dateFromEdit->text();
    f.dateTo = m_dateToEdit->text();
    return f;
}

void RegisterQueryPanel::setLookupLists(const RegisterLookups::Lists &lists)
{
    // The shown text is saved before clear() empties the box and restored after, so a typed or
    // picked customer survives the refill.
    const QString customer = m_customerBox->currentText();
    {
        // The blocker keeps clear, addItems and setCurrentText from emitting currentTextChanged,
        // so a refill sends no filterChanged.
        const QSignalBlocker blocker(m_customerBox);
        m_customerBox->clear();
        m_customerBox->addItem(QString());
        m_customerBox->addItems(lists.customers);
        m_customerBox->setCurrentText(customer);
    }
    refill(m_statusList, lists.statuses);
    refill(m_vehicleList, lists.vehicles);
    refill(m_makerList, lists.makers);
    refill(m_salesmanList, lists.salesmen);
    refill(m_paymentList, lists.payments);
    refill(m_signerList, lists.signers);
}
