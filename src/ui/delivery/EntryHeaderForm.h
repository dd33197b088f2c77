#pragma once

#include <QDate>
#include <QHash>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

class AppContext;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;

// The entry page's header: the note's own fields (notePanel) and the customer's details (kpan). The
// header is the customer row itself: each bound box writes its column as the clerk leaves it, so what
// is typed stays for the customer's next note. Enter moves along a fixed chain, past hidden boxes.
class EntryHeaderForm : public QWidget
{
    Q_OBJECT

public:
    explicit EntryHeaderForm(AppContext *context, QWidget *parent = nullptr);

    // Shows the customer's row (an empty row for no customer); nothing is written while it is shown.
    void showCustomer(const QVariant &psid, const QVariantMap &row);
    QVariant customerPsid() const { return m_psid; }

    // Writes one column of the shown customer's row at once; a failure is shown to the clerk.
    void writeColumn(const QString &column, const QVariant &value);

    // The customer details (kpan) follow the option 是否显示客户.
    void setDetailsShown(bool shown);
    // Fills the look-up drop-downs (vehicle, payment way, …) afresh, keeping what each shows.
    void refreshLookups();

    QString priceLevel() const;   // khjg
    QString formatName() const;   // shdmc
    QString shownNumber() const;  // shdno
    QDate noteDate() const;       // kp

    void setDate(const QDate &date);
    // The next generated number, or the box left to the clerk when numbers are typed by hand.
    void refreshNumber();
    // After a note took the shown number: a hand-typed one is emptied (clearNumber), a generated one moves on.
    void numberUsed(bool clearNumber);

signals:
    // The name box renamed the customer (the tree and the working lines follow the new name).
    void customerRenamed(const QVariant &psid, const QString &name);
    // The price level the grid offers next to the special level, after it was shown or written.
    void priceLevelChanged(const QString &level);
    // The button beside the customer name (SpeedButton11).
    void customerChooserRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *panel(const QString &name);
    void place(QFrame *panel, const QString &label, QWidget *box, int span = 1, const QString &labelName = {});
    QLineEdit *textBox(const QString &name, const QString &column = {});
    QComboBox *choiceBox(const QString &name, const QString &column, bool editable);
    void buildNotePanel();
    void buildDetailsPanel();
    void renameCustomer();

    AppContext *m_context;
    QVariant m_psid;
    QString m_shownName; // the customer's name as last shown, which a refused rename puts back
    bool m_showing = false;

    QFrame *m_notePanel;
    QFrame *m_detailsPanel;
    QHash<QFrame *, std::pair<int, int>> m_nextCell; // row and column where each panel places its next box
    QHash<QString, QWidget *> m_boxOfColumn;         // customer column → the box bound to it
    QHash<QString, QString> m_enterChain;            // box → the box Enter moves to
    QLineEdit *m_customerName;
    QLineEdit *m_number;
    QDateEdit *m_datePicker;
    QLineEdit *m_dateText;
    QComboBox *m_formatChoice;
    QComboBox *m_priceLevelChoice;
    QList<std::pair<QComboBox *, QString>> m_lookupBoxes; // box → its look-up category
    QLineEdit *m_orderNumber;
};
