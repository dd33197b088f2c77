/*
 * A side panel that edits one report item or one band at a time. A stacked widget holds three
 * pages: a prompt (0), the item page (1) and the band page (2). showItem() and showBand() copy a
 * template object into the widgets with m_filling set, so filling emits nothing. After that, each
 * widget change runs emitItem() or emitBand(). These build a new object from the kept copy plus
 * the widgets and emit itemEdited or bandEdited only when it differs. The emitted object becomes
 * the new kept copy, so a repeated change to the same value is not emitted twice.
 */
#include "ui/report/PropertyPanel.h"

#include "report/template/NumberFormat.h"
#include "ui/report/DesignerScene.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// With keyboard tracking off, valueChanged fires on arrow steps or when typing is committed (Enter
// or focus loss), not on each keystroke. A half-typed 1 on the way to 12 is never emitted.
QDoubleSpinBox *spin(QWidget *parent, double low, double high, double step, const QString &name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setDecimals(2);
    box->setObjectName(name);
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

PropertyPanel::PropertyPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("propertyPanel"));
    // Page order matters: emitItem() acts only on index 1 and emitBand() only on index 2.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(new QLabel(QStringLiteral("选择一个对象或区域以编辑其属性。"), this));
    m_pages->addWidget(buildItemPage());
    m_pages->addWidget(buildBandPage());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    setMinimumWidth(260);
}

QWidget *PropertyPanel::buildItemPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("propName"));
    m_text = new QPlainTextEdit(page);
    m_text->setObjectName(QStringLiteral("propText"));
    m_text->setMaximumHeight(70);
    m_text->setToolTip(QStringLiteral("数据字段如 [sdbst.\"名称\"]；[SUM(sdbst.\"金额\")]；[LTU(...)]；[Page#]/[TotalPages#]"));
    m_font = new QFontComboBox(page);
    m_size = spin(page, 1, 200, 0.5, QStringLiteral("propSize"));
    m_bold = new QCheckBox(QStringLiteral("粗体"), page);
    m_italic = new QCheckBox(QStringLiteral("斜体"), page);
    m_underline = new QCheckBox(QStringLiteral("下划线"), page);
    m_wrap = new QCheckBox(QStringLiteral("自动换行"), page);
    m_visible = new QCheckBox(QStringLiteral("可见"), page);
    m_visible->setObjectName(QStringLiteral("propVisible"));
    m_hAlign = new QComboBox(page);
    // The order must match ReportItem::HAlign, and the vertical list must match VAlign, because
    // indexes are cast straight to and from those enums.
    m_hAlign->addItems({QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")});
    m_vAlign = new QComboBox(page);
    m_vAlign->addItems({QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")});
    // The editable combo starts with an empty entry, then ready-made formats for 0 to 8 decimals.
    // Typed text is kept only if NumberFormat::isValid accepts it.
    m_format = new QComboBox(page);
    m_format->setObjectName(QStringLiteral("propFormat"));
    m_format->setEditable(true);
    m_format->addItem(QString());
    for (int d = 0; d <= 8; ++d)
        m_format->addItem(NumberFormat::forDecimals(d));
    // Box i stands for bit 1 << i of frameSides in the order left, top, right, bottom: left = 1,
    // top = 2, right = 4, bottom = 8.
    const QStringList sides = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"), QStringLiteral("下")};
    auto *frameRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_frame[i] = new QCheckBox(sides.at(i), page);
        frameRow->addWidget(m_frame[i]);
    }
    m_lineWidth = spin(page, 0, 20, 0.05, QStringLiteral("propLineWidth"));
    m_color = new QLineEdit(page);
    m_fill = new QLineEdit(page);
    m_symbology = new QComboBox(page);
    // The order must match ReportItem::Symbology, since the index is cast to that enum in
    // emitItem() and back in showItem().
    m_symbology->addItems({QStringLiteral("Code128"), QStringLiteral("EAN-13"), QStringLiteral("QR")});
    m_showText = new QCheckBox(QStringLiteral("显示条码文字"), page);
    m_picture = new QPushButton(QStringLiteral("载入图片…"), page);
    const QStringList geometryNames = {QStringLiteral("propX"), QStringLiteral("propY"), QStringLiteral("propWidth"),
                                       QStringLiteral("propHeight")};
    auto *geometryRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        // X and Y may go as low as -5000 mm; width and height start at 0.
        m_geometry[i] = spin(page, i < 2 ? -5000 : 0, 5000, 0.5, geometryNames.at(i));
        geometryRow->addWidget(m_geometry[i]);
    }
    auto *styleRow = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(m_bold), static_cast<QWidget *>(m_italic),
                       static_cast<QWidget *>(m_underline), static_cast<QWidget *>(m_wrap)})
        styleRow->addWidget(w);

    form->addRow(QStringLiteral("名称"), m_name);
    form->addRow(QStringLiteral("内容"), m_text);
    form->addRow(QStringLiteral("字体"), m_font);
    form->addRow(QStringLiteral("字号"), m_size);
    form->addRow(styleRow);
    form->addRow(QStringLiteral("水平对齐"), m_hAlign);
    form->addRow(QStringLiteral("垂直对齐"), m_vAlign);
    form->addRow(QStringLiteral("数字格式"), m_format);
    form->addRow(QStringLiteral("边框"), frameRow);
    form->addRow(QStringLiteral("线宽(mm)"), m_lineWidth);
    form->addRow(QStringLiteral("颜色"), m_color);
    form->addRow(QStringLiteral("底色"), m_fill);
    form->addRow(QStringLiteral("条码类型"), m_symbology);
    form->addRow(m_showText);
    form->addRow(QStringLiteral("图片"), m_picture);
    form->addRow(QStringLiteral("X Y 宽 高"), geometryRow);
    form->addRow(m_visible);

    connect(m_name, &QLineEdit::editingFinished, this, &PropertyPanel::emitItem);
    // Content emits on every keystroke, unlike the line edits, which wait for editingFinished.
    connect(m_text, &QPlainTextEdit::textChanged, this, &PropertyPanel::emitItem);
    connect(m_font, &QFontComboBox::currentFontChanged, this, &PropertyPanel::emitItem);
    // Typed format text is read on editingFinished; entries picked from the list are read on
    // currentIndexChanged.
    connect(m_format->lineEdit(), &QLineEdit::editingFinished, this, &PropertyPanel::emitItem);
    connect(m_format, &QComboBox::currentIndexChanged, this, &PropertyPanel::emitItem);
    connect(m_color, &QLineEdit::editingFinished, this, &PropertyPanel::emitItem);
    connect(m_fill, &QLineEdit::editingFinished, this, &PropertyPanel::emitItem);
    for (QComboBox *box : {m_hAlign, m_vAlign, m_symbology})
        connect(box, &QComboBox::currentIndexChanged, this, &PropertyPanel::emitItem);
    for (QCheckBox *box : {m_bold, m_italic, m_underline, m_wrap, m_visible, m_showText, m_frame[0], m_frame[1],
                           m_frame[2], m_frame[3]})
        connect(box, &QCheckBox::toggled, this, &PropertyPanel::emitItem);
    for (QDoubleSpinBox *box : {m_size, m_lineWidth, m_geometry[0], m_geometry[1], m_geometry[2], m_geometry[3]})
        connect(box, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::emitItem);
    connect(m_picture, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("载入图片"), QString(),
                                                          QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
        // A cancelled file dialog gives an empty path. That, or a file that cannot be opened,
        // leaves the item as it was.
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return;
        m_item.imageData = file.readAll();
        emitItem();
    });
    return page;
}

QWidget *PropertyPanel::buildBandPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_bandName = new QLineEdit(page);
    m_bandName->setObjectName(QStringLiteral("bandName"));
    m_bandType = new QComboBox(page);
    for (auto type : {ReportBand::Type::ReportTitle, ReportBand::Type::PageHeader, ReportBand::Type::MasterData,
                      ReportBand::Type::Summary, ReportBand::Type::PageFooter})
        m_bandType->addItem(DesignerScene::bandTitle(type), int(type));
    m_bandHeight = spin(page, 0, 5000, 0.5, QStringLiteral("bandHeight"));
    m_bandDataSet = new QLineEdit(page);
    m_bandDataSet->setObjectName(QStringLiteral("bandDataSet"));
    form->addRow(QStringLiteral("名称"), m_bandName);
    form->addRow(QStringLiteral("类型"), m_bandType);
    form->addRow(QStringLiteral("高度(mm)"), m_bandHeight);
    form->addRow(QStringLiteral("数据集"), m_bandDataSet);
    connect(m_bandName, &QLineEdit::editingFinished, this, &PropertyPanel::emitBand);
    connect(m_bandDataSet, &QLineEdit::editingFinished, this, &PropertyPanel::emitBand);
    connect(m_bandType, &QComboBox::currentIndexChanged, this, &PropertyPanel::emitBand);
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::emitBand);
    return page;
}

void PropertyPanel::showNothing()
{
    m_pages->setCurrentIndex(0);
}

void PropertyPanel::showItem(const ReportItem &item)
{
    // m_filling stops the emits that each setter below would otherwise trigger.
    m_filling = true;
    m_item = item;
    m_name->setText(item.name);
    // setPlainText would reset the cursor and undo history, so equal text is left alone.
    if (m_text->toPlainText() != item.text)
        m_text->setPlainText(item.text);
    m_font->setCurrentFont(QFont(item.fontFamily));
    m_size->setValue(item.fontSize);
    m_bold->setChecked(item.bold);
    m_italic->setChecked(item.italic);
    m_underline->setChecked(item.underline);
    m_wrap->setChecked(item.wordWrap);
    m_visible->setChecked(item.visible);
    m_hAlign->setCurrentIndex(int(item.hAlign));
    m_vAlign->setCurrentIndex(int(item.vAlign));
    m_format->setCurrentText(item.numberFormat);
    // For example, frameSides 5 ticks left and right only.
    for (int i = 0; i < 4; ++i)
        m_frame[i]->setChecked(item.frameSides & (1 << i));
    m_lineWidth->setValue(item.lineWidth);
    m_color->setText(item.color);
    m_fill->setText(item.fillColor);
    m_symbology->setCurrentIndex(int(item.symbology));
    m_showText->setChecked(item.showBarcodeText);
    const double geometry[4] = {item.x, item.y, item.width, item.height};
    for (int i = 0; i < 4; ++i)
        m_geometry[i]->setValue(geometry[i]);
    // Content is editable only for text and barcode items. The barcode type and text options apply
    // only to barcodes, and loading a picture only to pictures.
    const bool textual = item.kind == ReportItem::Kind::Text || item.kind == ReportItem::Kind::Barcode;
    m_text->setEnabled(textual);
    m_symbology->setEnabled(item.kind == ReportItem::Kind::Barcode);
    m_showText->setEnabled(item.kind == ReportItem::Kind::Barcode);
    m_picture->setEnabled(item.kind == ReportItem::Kind::Picture);
    m_pages->setCurrentIndex(1);
    m_filling = false;
}

void PropertyPanel::showBand(const ReportBand &band)
{
    m_filling = true;
    m_band = band;
    m_bandName->setText(band.name);
    // findData returns -1 if the type is missing from the list, which leaves the combo with no
    // selection.
    m_bandType->setCurrentIndex(m_bandType->findData(int(band.type)));
    m_bandHeight->setValue(band.height);
    m_bandDataSet->setText(band.dataSet);
    m_pages->setCurrentIndex(2);
    m_filling = false;
}

void PropertyPanel::emitItem()
{
    // Ignores changes made while filling, or while another page is shown.
    if (m_filling || m_pages->currentIndex() != 1)
        return;
    // Starting from the kept copy keeps what the page has no widget for, such as kind and the
    // loaded imageData.
    ReportItem item = m_item;
    item.name = m_name->text().trimmed();
    item.text = m_text->toPlainText();
    item.fontFamily = m_font->currentFont().family();
    item.fontSize = m_size->value();
    item.bold = m_bold->isChecked();
    item.italic = m_italic->isChecked();
    item.underline = m_underline->isChecked();
    item.wordWrap = m_wrap->isChecked();
    item.visible = m_visible->isChecked();
    item.hAlign = ReportItem::HAlign(m_hAlign->currentIndex());
    item.vAlign = ReportItem::VAlign(m_vAlign->currentIndex());
    const QString format = m_format->currentText().trimmed();
    // A format the user is still typing, or an invalid one, keeps the previous format rather than
    // being stored.
    if (NumberFormat::isValid(format))
        item.numberFormat = format;
    item.frameSides = 0;
    for (int i = 0; i < 4; ++i)
        item.frameSides |= m_frame[i]->isChecked() ? (1 << i) : 0;
    item.lineWidth = m_lineWidth->value();
    // Text colour changes only to a valid colour name; fill also accepts empty text.
    if (QColor::isValidColorName(m_color->text()))
        item.color = m_color->text();
    if (m_fill->text().isEmpty() || QColor::isValidColorName(m_fill->text()))
        item.fillColor = m_fill->text();
    item.symbology = ReportItem::Symbology(m_symbology->currentIndex());
    item.showBarcodeText = m_showText->isChecked();
    item.x = m_geometry[0]->value();
    item.y = m_geometry[1]->value();
    item.width = m_geometry[2]->value();
    item.height = m_geometry[3]->value();
    // Equal to the kept copy means nothing changed, for example a spin box set back to its old
    // value, so nothing is emitted.
    if (item == m_item)
        return;
    // The kept copy becomes what was emitted, so the next change is compared against it.
    m_item = item;
    emit itemEdited(item);
}

void PropertyPanel::emitBand()
{
    if (m_filling || m_pages->currentIndex() != 2)
        return;
    ReportBand band = m_band;
    // Name and data set are trimmed, so text differing only in surrounding spaces counts as
    // unchanged.
    band.name = m_bandName->text().trimmed();
    // The type comes from the entry's data, not its position in the list.
    band.type = ReportBand::Type(m_bandType->currentData().toInt());
    band.height = m_bandHeight->value();
    band.dataSet = m_bandDataSet->text().trimmed();
    if (band == m_band)
        return;
    m_band = band;
    emit bandEdited(band);
}
