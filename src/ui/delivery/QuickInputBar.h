#pragma once

#include <QVariant>
#include <QWidget>
#include <functional>

class AppContext;
class QLineEdit;
class WorkingLinesModel;

// Quick input on the entry page: a code, bar code, name or initials (sp) and a quantity (tempedit)
// become a working line of the shown customer, priced at the customer's level. Enter moves between
// the two boxes; leaving the quantity box adds the line, so a scanner's Enter completes an entry.
class QuickInputBar : public QWidget
{
    Q_OBJECT

public:
    // priceLevel gives the level the line is priced at (khjg).
    QuickInputBar(AppContext *context, WorkingLinesModel *lines, std::function<QString()> priceLevel,
                  QWidget *parent = nullptr);

signals:
    // A line was added or increased, and the lines were read again.
    void lineAdded(const QVariant &lineId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *box(const QString &name);
    void addLine();

    AppContext *m_context;
    WorkingLinesModel *m_lines;
    std::function<QString()> m_priceLevel;
    QLineEdit *m_searchText; // sp
    QLineEdit *m_quantity;   // tempedit
};
