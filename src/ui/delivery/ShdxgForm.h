#pragma once

#include <QDialog>
#include <QHash>
#include <QVariantMap>

class AppContext;
class DataGrid;
class NoteLinesModel;
class ProductPickerDialog;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;

// "送货单记录修改": corrects the header and lines of a saved, unprinted note.
class ShdxgForm : public QDialog
{
    Q_OBJECT

public:
    ShdxgForm(AppContext *context, qint64 psid, QWidget *parent = nullptr);

    void startEditing();
    ProductPickerDialog *picker() const { return m_picker; }
    DataGrid *lineGrid() const { return m_lineGrid; }
    bool save();

private:
    void loadNote();
    void setLocked(bool locked);
    void headerEdited(const QString &column, const QVariant &value);
    void customerChanged(const QString &name);
    void addLine();
    void editLine();
    void deleteLine();
    bool refused(int action);
    // The pick button of the first line column: the product picker in its amendment mode.
    void pickProduct(const QModelIndex &cell);
    void fillLine(int row, const QVariantMap &values);

    AppContext *m_context;
    qint64 m_notePsid;
    NoteLinesModel *m_lines;
    DataGrid *m_lineGrid;                       // hgrid
    QGroupBox *m_headerPanel;
    QDateEdit *m_datePicker;                    // kp
    QComboBox *m_customerChoice;                // custname
    QHash<QString, QLineEdit *> m_textBoxes;    // header column → its text box
    QHash<QString, QComboBox *> m_choiceBoxes;  // header column → its look-up box
    QVariantMap m_pendingHeader;                // header edits written by 保存
    bool m_loading = false;
    ProductPickerDialog *m_picker = nullptr;
    QString m_priceLevel;                       // the note's 客户价格
    int m_pickRow = -1;                         // the line the picker fills
};
