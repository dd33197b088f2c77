/*
 * Builds one row of widgets: a "from" label, date picker and text box, then the same for "to".
 * Each picker's dateChanged writes the date as ISO text into its box, and each box's textChanged
 * is forwarded as fromChanged or toChanged. from() and to() read the trimmed box text, so typing
 * in a box and picking a date feed the same value. resetPickers sets both pickers with their
 * signals blocked, so the boxes keep what they hold.
 */
#include "ui/widgets/DateRangeBox.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

DateRangeBox::DateRangeBox(QWidget *parent)
    : DateRangeBox(Names(), parent)
{
}

DateRangeBox::DateRangeBox(const Names &names, QWidget *parent)
    : QWidget(parent)
{
    // Object names come from Names, so each widget can be found by that name.
    const auto picker = [this](const QString &name) {
        auto *edit = new QDateEdit(this);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        // The picker displays a Chinese year-month-day format, while the box receives dateText's
        // ISO form.
        edit->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
        return edit;
    };
    // The clear button lets the clerk empty a box, which drops that end of the range.
    const auto box = [this](const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaximumWidth(100);
        edit->setClearButtonEnabled(true);
        return edit;
    };
    m_fromPicker = picker(names.fromPicker);
    m_fromEdit = box(names.fromEdit);
    m_toPicker = picker(names.toPicker);
    m_toEdit = box(names.toEdit);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(names.fromLabel, this));
    row->addWidget(m_fromPicker);
    row->addWidget(m_fromEdit);
    row->addWidget(new QLabel(names.toLabel, this));
    row->addWidget(m_toPicker);
    row->addWidget(m_toEdit);

    // Only a change of the picker's date reaches the box; a picker whose date stays the same
    // writes nothing.
    connect(m_fromPicker, &QDateEdit::dateChanged, this, [this](const QDate &date) { m_fromEdit->setText(dateText(date)); });
    connect(m_toPicker, &QDateEdit::dateChanged, this, [this](const QDate &date) { m_toEdit->setText(dateText(date)); });
    connect(m_fromEdit, &QLineEdit::textChanged, this, &DateRangeBox::fromChanged);
    connect(m_toEdit, &QLineEdit::textChanged, this, &DateRangeBox::toChanged);
}

QString DateRangeBox::from() const
{
    return m_fromEdit->text().trimmed();
}

QString DateRangeBox::to() const
{
    return m_toEdit->text().trimmed();
}

void DateRangeBox::clear()
{
    m_fromEdit->clear();
    m_toEdit->clear();
}

void DateRangeBox::resetPickers(const QDate &today)
{
    // Blocking dateChanged keeps the new dates out of the boxes; each blocker restores its
    // picker's signals when it goes out of scope.
    const QSignalBlocker fromBlocker(m_fromPicker);
    const QSignalBlocker toBlocker(m_toPicker);
    m_fromPicker->setDate(today.addDays(-30));
    m_toPicker->setDate(today);
}
