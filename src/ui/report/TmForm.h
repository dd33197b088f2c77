#pragma once

#include <QDialog>
#include <QVariantMap>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "打印条码" (tmForm): one page of barcode labels for the product chosen on the product screen,
// laid out by sptm.fr3 in the program folder, which "条码设置&S" opens in the report designer.
class TmForm : public QDialog
{
    Q_OBJECT

public:
    // product: the product row as the product screen shows it (fields named as the columns of sp).
    TmForm(AppContext *context, const QVariantMap &product, QWidget *parent = nullptr);

    QString templatePath() const;

    // "打印条码&P": the preview with printing; false when refused.
    bool print();
    // "条码设置&S": the designer on the label page file.
    void design();

private:
    bool ensureTemplate();

    AppContext *m_context;
    QVariantMap m_product;
    QLineEdit *m_count;
    QSpinBox *m_firstCell;
};
