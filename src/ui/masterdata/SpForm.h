#pragma once

#include "ui/widgets/ListPage.h"

class ProductTableModel;
class QDialog;
class QSqlTableModel;

// "产品资料": the product list with batch editing, search, grid print, spreadsheet import and
// export. A page of the main window, or the shared modal window "商品资料" with 进价 shown.
class SpForm : public ListPage
{
    Q_OBJECT

public:
    explicit SpForm(AppContext *context, QWidget *parent = nullptr);
    ~SpForm() override;

    // The modal window "商品资料" around the one shared product screen, with the seventh column shown.
    // The caller checks the right, runs the window and deletes it; the screen lives on in owner.
    static QDialog *createModalWindow(AppContext *context, QWidget *owner);

    ProductTableModel *products() const { return m_products; }
    // Imports a file as the button does after its file dialog (tests and drag-and-drop).
    void importFile(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void writePending() override;
    void reload() override;

private:
    void setUpColumns();
    void applyVisibilityRules();
    void deleteAll();
    void exportExcel();
    void exportExcel2();
    void exportWps();
    void print();
    void printLabels();
    QString preparedBy() const;

    ProductTableModel *m_products;
    QSqlTableModel *m_supplierPrices;
    QSqlTableModel *m_customerPrices;
    bool m_costHiddenByOption = false; // 进价 hidden by 不显示单价, not by the clerk
};
