/*
 * Builds the barcode dialog for one product row and prints a sheet of labels from it. print checks
 * the typed count and starting cell through LabelSheet::read, makes sure the label page file
 * exists, then fills and renders it. It stops when any rendered barcode has a problem, and only
 * after that opens the preview. design opens the same page file in the report designer, so layout
 * changes made there show in the next print.
 */
#include "ui/report/TmForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/db/ShippedFormats.h"
#include "report/LabelSheet.h"
#include "ui/report/ReportDesigner.h"
#include "ui/report/ReportPreview.h"
#include "ui/widgets/MessageBoxes.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TmForm::TmForm(AppContext *context, const QVariantMap &product, QWidget *parent)
    : QDialog(parent), m_context(context), m_product(product)
{
    setObjectName(QStringLiteral("tmForm"));
    setWindowTitle(QStringLiteral("打印条码"));
    setModal(true);

    QString instruction = QStringLiteral("   先选择要打印的商品，每页最多打印 60 个条码,\r\r 根据需要输入 1~60 数字打印条码。\r\r   ");
    // Each "\r\r" becomes a blank line; trimmed then drops the leading spaces and the trailing
    // breaks and spaces.
    instruction.replace(u'\r', u'\n');
    auto *label = new QLabel(instruction.trimmed(), this);
    label->setObjectName(QStringLiteral("Label2"));

    auto *productLine = new QLabel(this);
    productLine->setObjectName(QStringLiteral("productLabel"));
    const QString code = product.value(QStringLiteral("条码")).toString();
    // The barcode part is added only when the row has a 条码 value; otherwise just the number and
    // name show.
    productLine->setText(QStringLiteral("商品：%1  %2%3")
                             .arg(product.value(QStringLiteral("商品编号")).toString(),
                                  product.value(QStringLiteral("名称")).toString(),
                                  code.isEmpty() ? QString() : QStringLiteral("  条码 ") + code));

    m_count = new QLineEdit(this);
    m_count->setObjectName(QStringLiteral("Edit1"));
    m_count->setMaximumWidth(80);
    // The count from the last use of the window is gone; every sheet is counted afresh.
    m_firstCell = new QSpinBox(this);
    m_firstCell->setObjectName(QStringLiteral("startCell"));
    // The range keeps the starting cell on the sheet. A value of 1 uses the whole sheet; a higher
    // value leaves the earlier cells empty.
    m_firstCell->setRange(1, LabelSheet::cellCount);
    m_firstCell->setValue(1);
    m_firstCell->setToolTip(QStringLiteral("用掉半张标签纸：前面已用过的位置留空"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("打印条码数量："), m_count);
    auto *start = new QHBoxLayout;
    start->addWidget(new QLabel(QStringLiteral("从第"), this));
    start->addWidget(m_firstCell);
    start->addWidget(new QLabel(QStringLiteral("个开始"), this));
    start->addStretch();
    form->addRow(QString(), start);

    auto *printButton = new QPushButton(QStringLiteral("打印条码&P"), this);
    printButton->setObjectName(QStringLiteral("BitBtn1"));
    auto *designButton = new QPushButton(QStringLiteral("条码设置&S"), this);
    designButton->setObjectName(QStringLiteral("BitBtn3"));
    auto *closeButton = new QPushButton(QStringLiteral("关闭 Esc"), this);
    closeButton->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton *button : {printButton, designButton, closeButton})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(printButton);
    buttons->addWidget(designButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(productLine);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(printButton, &QPushButton::clicked, this, &TmForm::print);
    connect(designButton, &QPushButton::clicked, this, &TmForm::design);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    m_count->setFocus();
}

QString TmForm::templatePath() const
{
    return m_context->filePath(LabelSheet::fileName);
}

bool TmForm::ensureTemplate()
{
    // True when the label page file is in place in the program folder. Otherwise its path is shown
    // with native separators and the caller stops.
    if (ShippedFormats::ensureLabelTemplate(m_context->programFolder()))
        return true;
    MessageBoxes::critical(this, QStringLiteral("无法写入条码格式文件 %1。").arg(QDir::toNativeSeparators(templatePath())));
    return false;
}

bool TmForm::print()
{
    LabelSheet::Request request;
    const QString refusal = LabelSheet::read(m_count->text(), m_firstCell->value(), &request);
    // An empty refusal means the request was filled. Otherwise the count text is selected so it
    // can be typed again at once.
    if (!refusal.isEmpty()) {
        MessageBoxes::warning(this, refusal);
        m_count->setFocus();
        m_count->selectAll();
        return false;
    }
    if (!ensureTemplate())
        return false;
    // Held in an optional because the document is built inside the try, so errors while preparing
    // or rendering reach the same message box.
    std::optional<ReportDocument> sheet;
    QList<RenderedPage> pages;
    try {
        sheet = LabelSheet::prepare(templatePath(), m_product, request);
        pages = sheet->render();
    } catch (const CoreError &error) {
        MessageBoxes::critical(this, error.userMessage());
        return false;
    }
    // A label without its barcode wastes the label: say why before anything is printed.
    const QStringList problems = LabelSheet::barcodeProblems(pages);
    if (!problems.isEmpty()) {
        MessageBoxes::warning(this, problems.join(u'\n'));
        return false;
    }
    // Printed as the page file's own print settings ask, when it holds any.
    ReportPreview::showReport(*sheet, windowTitle(), this);
    return true;
}

void TmForm::design()
{
    if (!ensureTemplate())
        return;
    ReportDesigner designer(templatePath(), this);
    // Modal, and destroyed on return, so the next print reads the file as the designer left it.
    designer.exec();
}
