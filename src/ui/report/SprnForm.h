#pragma once

#include <QDialog>
#include <functional>

class AppContext;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The report-format window "报表格式": the list of report formats in bbmc. In print mode (from
// the entry page or the register) the user picks a delivery-note format and presses 打印 or 预览,
// which the caller handles through printRequested / previewRequested; in design mode formats are
// added from files, copied, exported, deleted and opened in the designer. Also sets the two print
// options, 直接打印 and the default format.
class SprnForm : public QDialog
{
    Q_OBJECT

public:
    explicit SprnForm(AppContext *context, QWidget *parent = nullptr);

    // origin: "z" entry page, "s" register; formatName goes to REdit (the customer's 格式名称).
    void setPrintMode(const QString &origin, const QString &formatName);
    void setDesignMode();

    QString formatName() const;
    QString origin() const;
    void reloadList();

    // The dialog asking for a template file ("bbopen") and for an export file; tests replace them.
    void setOpenFileChooser(std::function<QString()> chooser) { m_openChooser = std::move(chooser); }
    void setSaveFileChooser(std::function<QString()> chooser) { m_saveChooser = std::move(chooser); }
    // Opens the designer on a bbmc row; the default shows ReportDesigner modally.
    void setDesignerOpener(std::function<void(qint64 id)> opener) { m_designerOpener = std::move(opener); }

signals:
    void printRequested();
    void previewRequested();
    // Emitted on every close: the register re-reads its lines.
    void closed();

protected:
    void done(int result) override;

private:
    qint64 currentId() const;
    void addFromFile();
    void copySelected();
    void exportSelected();
    void deleteSelected();
    void setDefault();
    void openDesigner();
    void openPrintSettings();
    void loadCompanyRow();

    AppContext *m_context;
    bool m_deliveryOnly = false;
    QListWidget *m_formatList;      // rlist
    QLineEdit *m_formatNameEdit;    // REdit: the chosen format
    QLineEdit *m_newNameEdit;       // rmc: the name of a format added or copied
    QLabel *m_originLabel;          // ptype, hidden: "z" entry page, "s" register
    QPushButton *m_printButton;     // prnbtn
    QPushButton *m_previewButton;   // VBTN
    QPushButton *m_addButton;       // addbtn
    QPushButton *m_designButton;    // setbtn
    QPushButton *m_deleteButton;    // delbtn
    QPushButton *m_copyButton;      // copybtn
    QPushButton *m_exportButton;    // expbtn
    QPushButton *m_printSettingsButton; // prnsetbtn: printer, offset, copies of the format
    QCheckBox *m_directPrintBox;    // zjdy
    QLabel *m_logoLabel;            // spbz: the firm's logo
    std::function<QString()> m_openChooser;
    std::function<QString()> m_saveChooser;
    std::function<void(qint64)> m_designerOpener;
};
