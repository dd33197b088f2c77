#pragma once

#include "core/masterdata/PartyTableModel.h"
#include "core/orders/DocumentTables.h"
#include "core/orders/ProductPicker.h"
#include "report/ReportDocument.h"

#include <QHash>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

class AppContext;
class DataGrid;
class DocumentLinesModel;
class DocumentListModel;
class ProductPickerDialog;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

// One header control of a document screen.
struct DocumentField
{
    enum class Kind { Text, ReadOnly, Date, Choice, Party, PartyCode };
    QString column;         // 订单号
    QString objectName;     // cgno
    QString label;          // 订单号
    Kind kind = Kind::Text;
    QString lookupCategory; // Choice: the lookup list it offers
    QStringList items;      // Choice: fixed items when there is no lookup list
    QString pickerName;     // Date: the date picker beside it (sdd)
    bool hidden = false;
};

// How one document screen differs from another: names, captions, fields and line grid.
struct DocumentPageSetup
{
    const DocumentTables *tables = nullptr;
    QString objectName;       // xsddForm
    QString caption;          // 销售订单
    QString lineGridName;     // xsddgrid
    QString lineGridHint;
    QString listGridName;     // cdmxgrid
    QString printCaption;     // 打印销售单
    QString importCaption;    // 导入订单 (empty: the screen has no import)
    QString quickInputName = QStringLiteral("xsp");
    QString cancelLogText;    // the work-log line "取消" writes (empty: none)
    QString missingNumber;    // "订单号不能为空，请先按增加按钮！"
    QString missingParty;     // "客户名称不能为空！"
    QList<DocumentField> fields;
    QHash<QString, QString> lineTitles;
    QStringList hiddenLineColumns;
    QStringList lineSums;
    QStringList readOnlyLineColumns;
    QStringList hiddenListColumns;
    QHash<QString, QString> listTitles;
    ProductPicker::Mode pickerMode = ProductPicker::Mode::SalesOrder;
    bool pickerModal = false;
    // Whom the party button looks up: the customer chooser (scustForm) or the supplier chooser (sgysform).
    PartyTableModel::Kind partyKind = PartyTableModel::Kind::Customers;
};

// A header/line document screen: the edit panel ckpan (header, line grid in batch mode, quick input)
// and the list panel mxpan, switched by "浏览"/"编辑"; numbering, approval, deletion, import and
// printing on the document's format. Every rule is a core operation; the page shows and forwards.
class DocumentPage : public QWidget
{
    Q_OBJECT

public:
    DocumentPage(AppContext *context, DocumentPageSetup setup, QWidget *parent = nullptr);

    const DocumentPageSetup &setup() const { return m_setup; }
    QString currentNumber() const { return m_number; }
    DataGrid *lineGrid() const { return m_lineGrid; }
    DataGrid *listGrid() const { return m_listGrid; }
    DocumentLinesModel *lines() const { return m_lines; }
    DocumentListModel *list() const { return m_list; }
    ProductPickerDialog *picker() const { return m_picker; }
    bool isEditPanelShown() const;
    bool isLocked() const { return m_locked; }

    // The file "导入订单" reads; tests and drag-and-drop hand it in instead of the file dialog.
    void setImportFileChooser(std::function<QString()> chooser) { m_chooseImportFile = std::move(chooser); }
    // The pages "打印" shows; tests take them instead of the preview window.
    void setPrintOutput(std::function<void(const ReportDocument &)> output) { m_printOutput = std::move(output); }

    // The toolbar's actions.
    void addDocument();
    void editDocument();
    bool save();
    void cancel();
    void deleteDocument();
    void approve();
    void withdrawApproval();
    void print();
    void togglePanels();
    void importLines();
    void quickInput();
    void openPicker();
    // Shows a document in the edit panel (pending changes of the one shown are written first).
    void showDocument(const QString &number);
    // Writes what the grid left behind: the lines when it is left, the header when it is entered.
    bool writeLines();
    bool writeHeader(bool withAmount = false);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildEditPanel();
    QWidget *buildListPanel();
    void buildToolbar(QLayout *layout);
    void buildLineGrid();
    void lineMenu(const QPoint &pos);
    void addLine();
    void deleteLine();
    void deleteAllLines();
    void headerEdited(const QString &column, const QVariant &value);
    void chooseParty();
    void fillHeader(const QVariantMap &header);
    void setLocked(bool locked);
    void focusMoved(QWidget *old, QWidget *now);
    void reloadList();
    QString pickerLevel() const;
    void showLinesOf(const QString &number);
    // Reads the shown document's lines again (what notes did to them), unless the clerk has edits
    // pending on them.
    void rereadLines();

    AppContext *m_context;
    DocumentPageSetup m_setup;
    DocumentListModel *m_list;
    DocumentLinesModel *m_lines;
    DataGrid *m_lineGrid = nullptr;
    DataGrid *m_listGrid = nullptr;
    QStackedWidget *m_panels = nullptr;
    QWidget *m_editPanel = nullptr;  // ckpan
    QWidget *m_listPanel = nullptr;  // mxpan
    QWidget *m_headerBox = nullptr;
    QPushButton *m_browse = nullptr; // ll
    QPushButton *m_partyButton = nullptr; // sgys
    QLineEdit *m_quickText = nullptr;     // xsp
    QLineEdit *m_quickQuantity = nullptr; // tempedit
    QLineEdit *m_search = nullptr;        // lcd
    QHash<QString, QLineEdit *> m_texts;
    QHash<QString, QComboBox *> m_choices;
    QList<QDateEdit *> m_datePickers;
    ProductPickerDialog *m_picker;
    QString m_number;
    QVariant m_headerId;
    QVariantMap m_pendingHeader;
    bool m_loading = false;
    bool m_locked = false;
    std::function<QString()> m_chooseImportFile;
    std::function<void(const ReportDocument &)> m_printOutput;
};
