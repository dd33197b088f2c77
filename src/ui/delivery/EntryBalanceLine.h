#pragma once

#include <QVariant>
#include <QWidget>
#include <optional>

class QLineEdit;

// The entry page's balance line: 上欠金额 (sqje, the customer's debt, carried or typed), 本次收款 (bcsk,
// typed for this note only) and what follows from the lines: 本次发货 (bcje), 累计欠款 (ljqk) and the
// amount in words (jedx). Money that cannot be read is refused where it is typed.
class EntryBalanceLine : public QWidget
{
    Q_OBJECT

public:
    explicit EntryBalanceLine(QWidget *parent = nullptr);

    // The customer's stored debt, in whole 分 as it will be printed and carried; null empties the box.
    void setBroughtForward(const QVariant &stored);
    void clearReceived();

    // Recomputes 本次发货, the words and 累计欠款 for the lines' total of 金额.
    void showLinesTotal(double linesTotal);

    // Both money boxes readable; otherwise the clerk is told and put back into the box, and false.
    bool readable();
    // The boxes' money (nullopt for an empty box); throws CoreError for a box that cannot be read.
    std::optional<double> broughtForward() const;
    // The customer's stored balance as this line last showed or wrote it.
    std::optional<double> storedShown() const { return m_storedShown; }
    std::optional<double> received() const;

signals:
    // sqje or bcsk changed: the page recomputes with the lines' total.
    void boxesChanged();
    // The clerk left sqje with a new debt: it belongs to the customer row.
    void broughtForwardEdited(const QVariant &value);

private:
    QLineEdit *moneyBox(const QString &name, const QString &label, bool readOnly);
    // A money box whose text is not money: the clerk is told and put back into it; false then.
    bool moneyReadable(QLineEdit *box);
    // The same when the clerk leaves the box; quiet while the window is closing or inactive.
    bool typedMoneyReadable(QLineEdit *box);

    bool m_refusingMoney = false;
    QLineEdit *m_broughtForward; // sqje
    std::optional<double> m_storedShown;
    QLineEdit *m_received;       // bcsk
    QLineEdit *m_delivered;      // bcje
    QLineEdit *m_accumulated;    // ljqk
    QLineEdit *m_words;          // jedx
};
