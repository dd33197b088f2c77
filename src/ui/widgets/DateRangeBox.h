#pragma once

#include <QDate>
#include <QWidget>

class QDateEdit;
class QLineEdit;

// Two date pickers each writing its date into a text box ("日期 从：" fd → fedit, "到：" td → tedit).
// The boxes hold the range a query applies, and only when both hold text; a picker writes its box
// only when the picker is changed, so setting the pickers on activation limits nothing yet.
class DateRangeBox : public QWidget
{
    Q_OBJECT

public:
    struct Names
    {
        QString fromPicker = QStringLiteral("fd");
        QString fromEdit = QStringLiteral("fedit");
        QString toPicker = QStringLiteral("td");
        QString toEdit = QStringLiteral("tedit");
        QString fromLabel = QStringLiteral("日期 从：");
        QString toLabel = QStringLiteral("到：");
    };

    explicit DateRangeBox(QWidget *parent = nullptr);
    DateRangeBox(const Names &names, QWidget *parent);

    QString from() const;
    QString to() const;
    bool bothGiven() const { return !from().isEmpty() && !to().isEmpty(); }
    // Empties both boxes (each change is signalled).
    void clear();
    // The pickers show today minus 30 days and today; the boxes stay as they are.
    void resetPickers(const QDate &today);

    QLineEdit *fromEdit() const { return m_fromEdit; }
    QLineEdit *toEdit() const { return m_toEdit; }
    QDateEdit *fromPicker() const { return m_fromPicker; }
    QDateEdit *toPicker() const { return m_toPicker; }

    // The text a picker writes into its box.
    static QString dateText(const QDate &date) { return date.toString(Qt::ISODate); }

signals:
    void fromChanged();
    void toChanged();

private:
    QDateEdit *m_fromPicker;
    QLineEdit *m_fromEdit;
    QDateEdit *m_toPicker;
    QLineEdit *m_toEdit;
};
