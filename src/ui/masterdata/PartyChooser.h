#pragma once

#include "core/masterdata/PartyTableModel.h"

#include <QDialog>
#include <QVariant>

class AppContext;
class PartyChoiceModel;
class QLineEdit;
class QTableView;

// "客户查找" (scustForm) and "供应商查找" (sgysform): a small modal chooser with the smart search
// lckh; a double click picks the row and closes it. The caller learns the pick from chosenKey(),
// chosenCode() and chosenName() after exec(), and places the chooser with showNear().
class PartyChooser : public QDialog
{
    Q_OBJECT

public:
    using Kind = PartyTableModel::Kind;

    PartyChooser(AppContext *context, Kind kind, QWidget *parent = nullptr);

    // Top-left corner leftOfPointer pixels left of and 15 below the pointer, moved as little as
    // needed to lie wholly on the pointer's screen.
    void placeNear(const QPoint &pointer, int leftOfPointer);

    QVariant chosenKey() const { return m_key; }
    QString chosenCode() const { return m_code; }
    QString chosenName() const { return m_name; }

    PartyChoiceModel *choices() const { return m_choices; }
    QLineEdit *searchEdit() const { return m_search; }
    QTableView *view() const { return m_view; }
    // Picks the row as a double click does.
    void pick(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    PartyChoiceModel *m_choices;
    QLineEdit *m_search;
    QTableView *m_view;
    QVariant m_key;
    QString m_code;
    QString m_name;
};
