#pragma once

#include <QDate>
#include <QHash>
#include <QVariant>
#include <QWidget>
#include <functional>

class AppContext;
class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class WorkingLinesModel;
namespace Posting { struct PrintData; }
#include "report/ReportDocument.h"
#include <optional>

// The page "打印送货单" (TabSheet6): the customer header, the working lines with quick input,
// the totals and the running balance, and the way to print, preview or save the note.
class EntryPage : public QWidget
{
    Q_OBJECT

public:
    explicit EntryPage(AppContext *context, QWidget *parent = nullptr);

    // The format window in print mode; without one set, the page's own small chooser is used.
    using FormatChooser = std::function<void(EntryPage *page, const QString &customerFormat)>;
    void setFormatChooser(FormatChooser chooser) { m_formatChooser = std::move(chooser); }

    DataGrid *grid() const { return m_grid; }
    QVariant customerPsid() const { return m_psid; }
    QString customerName() const;

public slots:
    void setCustomer(const QVariant &psid);
    // A click in the tree shows the customer's balance afresh.
    void showCustomerBalance();
    void refreshNumber();
    void setDate(const QDate &date);
    void reloadLines();

    // "打印送货单": true when the format window may open.
    bool requestPrint();
    // "打印 &P": false keeps the format window open (nothing was posted).
    bool printAndPost(const QString &formatName, bool direct);
    // "预览 &V": nothing is posted.
    void preview(const QString &formatName);
    // "保存": stored without printing.
    void saveWithoutPrinting();

signals:
    void customerRenamed(const QVariant &psid, const QString &name);
    void notesChanged();
    void pickerRequested(const QString &kind); // "shd" (double click), "product", "order", "receipt"
    void importRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader();
    void buildLines();
    QLineEdit *lineEdit(const QString &name, const QString &column = {});
    QComboBox *choice(const QString &name, const QString &column, bool editable);
    void loadHeader();
    void writeHeader(const QString &column, const QVariant &value);
    void recomputeTotals();
    // A money box whose text is not money: the clerk is told and put back into it; false then.
    bool moneyReadable(QLineEdit *box);
    // The same when the clerk leaves the box; quiet while the window is closing or inactive.
    bool typedMoneyReadable(QLineEdit *box);
    bool moneyBoxesReadable();
    void runQuickInput();
    void showGridMenu(const QPoint &pos);
    bool priceLevelGiven();
    void afterPosting(bool clearNumber);
    std::optional<ReportDocument> loadFormat(const QString &formatName);
    void showPreview(const ReportDocument &doc);

    AppContext *m_context;
    QVariant m_psid;
    bool m_loading = false;
    bool m_refusingMoney = false;
    FormatChooser m_formatChooser;

    QFrame *m_panel;
    QHash<QString, QWidget *> m_bound; // column → control
    QLineEdit *m_custname;
    QLineEdit *m_shdno;
    QDateEdit *m_kp;
    QLineEdit *m_kpdate;
    QComboBox *m_shdmc;
    QComboBox *m_khjg;
    QLineEdit *m_ddno;
    QCheckBox *m_bdydj;
    QLineEdit *m_sqje;
    QLineEdit *m_bcsk;
    QLineEdit *m_bcje;
    QLineEdit *m_ljqk;
    QLineEdit *m_jedx;
    QLineEdit *m_sp;
    QLineEdit *m_tempedit;
    DataGrid *m_grid;
    WorkingLinesModel *m_lines;
    QMenu *m_gridMenu;
    QHash<QString, QString> m_enterChain;
};
