#pragma once

#include <QDate>
#include <QVariant>
#include <QWidget>
#include <functional>

class AppContext;
class DataGrid;
class EntryBalanceLine;
class EntryHeaderForm;
class EntryNotePosting;
class EntryOrderImport;
class PartyChooser;
class QProgressBar;
class NotePrintFlow;
class QuickInputBar;
class WorkingLinesMenu;
class WorkingLinesModel;

// The page "打印送货单" (TabSheet6), where a delivery note is written. It composes its parts: the
// customer header (EntryHeaderForm), the balance line (EntryBalanceLine), quick input (QuickInputBar),
// the working-lines grid hgrid with its menu (WorkingLinesMenu), and printing, previewing and saving
// (EntryNotePosting through NotePrintFlow). The page only keeps them showing the same customer.
class EntryPage : public QWidget
{
    Q_OBJECT

public:
    explicit EntryPage(AppContext *context, QWidget *parent = nullptr);

    // The format window in print mode; without one set, the print flow's own window is used.
    using FormatChooser = std::function<void(EntryPage *page, const QString &customerFormat)>;
    void setFormatChooser(FormatChooser chooser) { m_formatChooser = std::move(chooser); }

    DataGrid *grid() const { return m_grid; }
    QVariant customerPsid() const;
    QString customerName() const;
    EntryOrderImport *orderImport() const { return m_orderImport; }
    // "客户查找" beside the customer name, placed from the pointer; built on first use.
    PartyChooser *customerChooser();
    void chooseCustomer(const QPoint &pointer);
    // The customer's price level (khjg) and the line the grid stands on (null: none).
    QString priceLevel() const;
    QVariant currentLineId() const;

public slots:
    void setCustomer(const QVariant &psid);
    // A click in the tree shows the customer's balance afresh.
    void showCustomerBalance();
    void refreshNumber();
    // The options of the settings row the page follows (customer details shown, the number box),
    // read afresh after every save.
    void applySettings();
    // The drop-downs fed by look-up lists, read afresh after the lists were saved.
    void refreshLookups();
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
    // A customer picked in the chooser beside the customer name: the tree selects it.
    void customerChosen(const QVariant &psid);

private:
    QLayout *buildActionBar();
    void buildLineGrid();
    void openPrintWindow();
    // The customer's row in the header and its debt in the balance line.
    void showHeader(const QVariant &psid);
    void showPriceLevels(const QString &level);
    void recomputeTotals();
    void afterPosting(bool clearNumber);

    AppContext *m_context;
    FormatChooser m_formatChooser;
    EntryHeaderForm *m_header;
    EntryBalanceLine *m_balance;
    WorkingLinesModel *m_lines;
    DataGrid *m_grid; // hgrid
    WorkingLinesMenu *m_gridMenu;
    QuickInputBar *m_quickInput;
    EntryNotePosting *m_posting;
    NotePrintFlow *m_printFlow;
    QProgressBar *m_orderProgress;
    EntryOrderImport *m_orderImport;
    PartyChooser *m_customerChooser = nullptr;
};
