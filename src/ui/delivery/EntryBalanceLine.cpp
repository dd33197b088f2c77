/*
 * Lays out one row of five labelled money boxes: two are typed (brought forward and received) and
 * three are read-only results. Each change to a typed box emits boxesChanged, and the page answers
 * by calling showLinesTotal with the lines' total, which NoteTotals turns into the delivered
 * amount, the words and the balance. Leaving the brought-forward box after typing checks the text,
 * records it as the stored balance and emits broughtForwardEdited. The getters throw on text that
 * is not money, so callers call readable() first, and m_refusingMoney keeps the warning from being
 * shown twice over.
 */
#include "ui/delivery/EntryBalanceLine.h"

#include "core/common/CoreError.h"
#include "core/common/MoneyText.h"
#include "core/common/Rounding.h"
#include "core/delivery/NoteTotals.h"
#include "ui/widgets/MessageBoxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Money boxes are read strictly: a text that is not money is refused, never posted as empty.
std::optional<double> moneyOf(const QLineEdit *box)
{
    // ok false means the text is not money; throwing keeps posting from treating such a box as
    // empty.
    const MoneyText::Reading reading = MoneyText::read(box->text());
    if (!reading.ok)
        throw CoreError(reading.message);
    return reading.value;
}

} // namespace

EntryBalanceLine::EntryBalanceLine(QWidget *parent)
    : QWidget(parent)
{
    // Always shown: the heart of the customer's account.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_broughtForward = moneyBox(QStringLiteral("sqje"), QStringLiteral("上欠金额"), false);
    m_received = moneyBox(QStringLiteral("bcsk"), QStringLiteral("本次收款"), false);
    m_delivered = moneyBox(QStringLiteral("bcje"), QStringLiteral("本次发货"), true);
    m_accumulated = moneyBox(QStringLiteral("ljqk"), QStringLiteral("累计欠款"), true);
    m_words = moneyBox(QStringLiteral("jedx"), QStringLiteral("本次发货金额(大写)"), true);

    connect(m_broughtForward, &QLineEdit::textChanged, this, &EntryBalanceLine::boxesChanged);
    connect(m_received, &QLineEdit::textChanged, this, &EntryBalanceLine::boxesChanged);
    // isModified is true only after the clerk types, because setText clears it, so
    // setBroughtForward never triggers this write.
    connect(m_broughtForward, &QLineEdit::editingFinished, this, [this] {
        if (!m_broughtForward->isModified() || !typedMoneyReadable(m_broughtForward))
            return;
        // Clearing the flag first means a second editingFinished, for example when focus comes
        // back from a message box, does not emit again.
        m_broughtForward->setModified(false);
        const std::optional<double> value = MoneyText::read(m_broughtForward->text()).value;
        m_storedShown = value;
        // An empty box sends a null QVariant of type double rather than an invalid QVariant.
        emit broughtForwardEdited(value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double)));
    });
    // Received money is not written anywhere when the box is left; it is only checked, once per
    // edit.
    connect(m_received, &QLineEdit::editingFinished, this, [this] {
        if (m_received->isModified() && typedMoneyReadable(m_received))
            m_received->setModified(false);
    });
}

QLineEdit *EntryBalanceLine::moneyBox(const QString &name, const QString &label, bool readOnly)
{
    // Only the words box stretches and is left-aligned; money boxes are capped at 110 px and
    // right-aligned.
    const bool words = name == QLatin1String("jedx");
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    // 16777215 is Qt's widget size maximum, so the words box has no width cap.
    edit->setMaximumWidth(words ? 16777215 : 110);
    edit->setAlignment(words ? Qt::AlignLeft : Qt::AlignRight);
    layout()->addWidget(new QLabel(label, this));
    // The cast relies on the layout being the QHBoxLayout made in the constructor.
    static_cast<QHBoxLayout *>(layout())->addWidget(edit, words ? 1 : 0);
    return edit;
}

void EntryBalanceLine::setBroughtForward(const QVariant &stored)
{
    m_broughtForward->setText(stored.isNull() ? QString() : NoteTotals::plainText(round2(stored.toDouble())));
    // The shown text and m_storedShown use the same rounded value, so storedShown() matches the
    // figure in the box.
    m_storedShown = stored.isNull() ? std::nullopt : std::optional<double>(round2(stored.toDouble()));
}

void EntryBalanceLine::clearReceived()
{
    m_received->clear();
}

void EntryBalanceLine::showLinesTotal(double linesTotal)
{
    const MoneyText::Reading broughtForward = MoneyText::read(m_broughtForward->text());
    const MoneyText::Reading received = MoneyText::read(m_received->text());
    // The delivered amount and the words are set whatever the boxes hold; only the balance is
    // blanked for an unreadable box.
    const NoteTotals totals = NoteTotals::of(linesTotal, broughtForward.value, received.value);
    m_words->setText(totals.words);
    m_delivered->setText(NoteTotals::plainText(totals.delivered));
    // No balance is shown from a box that cannot be read: it would be a wrong figure.
    m_accumulated->setText(broughtForward.ok && received.ok ? NoteTotals::plainText(totals.accumulated) : QString());
}

bool EntryBalanceLine::moneyReadable(QLineEdit *box)
{
    const MoneyText::Reading reading = MoneyText::read(box->text());
    if (reading.ok)
        return true;
    // The message box takes the focus, which may finish the edit again: one message is enough.
    if (!m_refusingMoney) {
        // The flag is held for as long as the modal warning is open.
        m_refusingMoney = true;
        MessageBoxes::warning(this, reading.message);
        m_refusingMoney = false;
    }
    // Focus goes back with the text selected, so the clerk retypes over it.
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

bool EntryBalanceLine::typedMoneyReadable(QLineEdit *box)
{
    // Leaving the window (closing, switching programs) is no moment for a message; posting checks again.
    if (!isActiveWindow())
        return MoneyText::read(box->text()).ok;
    return moneyReadable(box);
}

bool EntryBalanceLine::readable()
{
    // && stops at the first failure, so the clerk gets one message at a time, brought forward
    // first.
    return moneyReadable(m_broughtForward) && moneyReadable(m_received);
}

std::optional<double> EntryBalanceLine::broughtForward() const
{
    // Throws CoreError on unreadable text; readable() is meant to run first.
    return moneyOf(m_broughtForward);
}

std::optional<double> EntryBalanceLine::received() const
{
    return moneyOf(m_received);
}
