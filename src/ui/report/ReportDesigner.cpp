/*
 * Edits a report template in a dialog, loading it from a database format row (context and format
 * id) or from an XML file, and saving it back to the same place. Each edit copies m_template,
 * changes the copy and hands it to change, which pushes a TemplateChange onto the undo stack, so
 * undo, redo and the modified flag all come from that stack. applyTemplate installs a template,
 * prunes the selection to indices that still exist and rebuilds the scene. Selection is kept as
 * band/item indices in m_selection and m_selectedBand, read back from the scene and shown in the
 * property panel.
 */
#include "ui/report/ReportDesigner.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "report/ReportFormats.h"
#include "report/data/SampleData.h"
#include "report/render/Renderer.h"
#include "report/template/TemplateXml.h"
#include "ui/report/PropertyPanel.h"
#include "ui/report/ReportPreview.h"
#include "ui/report/TemplateChange.h"
#include "ui/widgets/MessageBoxes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

// Database mode: load reads the template and title from the format row with this id, and save
// writes back to it.
ReportDesigner::ReportDesigner(AppContext *context, qint64 formatId, QWidget *parent)
    : QDialog(parent), m_context(context), m_formatId(formatId)
{
    build();
    load();
}

// File mode: load and save go to filePath because m_filePath is non-empty; this constructor sets
// no context or format id.
ReportDesigner::ReportDesigner(const QString &filePath, QWidget *parent)
    : QDialog(parent), m_filePath(filePath)
{
    build();
    load();
}

ReportDesigner::~ReportDesigner()
{
    // The scene's items must go before the undo stack's snapshots are torn down mid-signal.
    disconnect(m_scene, nullptr, this, nullptr);
}

void ReportDesigner::build()
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("报表设计"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_undo = new QUndoStack(this);
    m_scene = new DesignerScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("designView"));
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setRenderHint(QPainter::TextAntialiasing);
    m_view->setBackgroundBrush(QColor(0x9a, 0xa3, 0xad));
    // Pixels per millimetre, so one scene unit is drawn as one millimetre; at 96 dpi k is about
    // 3.78 and a 241 mm page spans about 911 pixels.
    const double k = logicalDpiX() / 25.4;
    m_view->setTransform(QTransform::fromScale(k, k));
    // The filter lets arrow keys sent to the view reach handleArrow first.
    m_view->installEventFilter(this);
    m_properties = new PropertyPanel(this);

    auto *tools = new QToolBar(this);
    // Each action goes on the toolbar and on the dialog; the WidgetWithChildrenShortcut context
    // keeps its shortcut active only while focus is inside this dialog.
    const auto action = [this, tools](const QString &name, const QString &text, const QKeySequence &key,
                                      auto slot) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        tools->addAction(a);
        addAction(a);
        return a;
    };
    action(QStringLiteral("addText"), QStringLiteral("文本"), {}, [this] { addItem(ReportItem::Kind::Text); });
    action(QStringLiteral("addPicture"), QStringLiteral("图片"), {}, [this] { addItem(ReportItem::Kind::Picture); });
    action(QStringLiteral("addBarcode"), QStringLiteral("条码"), {}, [this] { addItem(ReportItem::Kind::Barcode); });
    action(QStringLiteral("addLine"), QStringLiteral("线"), {}, [this] { addItem(ReportItem::Kind::Line); });
    action(QStringLiteral("addRect"), QStringLiteral("矩形"), {}, [this] { addItem(ReportItem::Kind::Rect); });
    auto *bandMenu = new QMenu(this);
    for (auto type : {ReportBand::Type::ReportTitle, ReportBand::Type::PageHeader, ReportBand::Type::MasterData,
                      ReportBand::Type::Summary, ReportBand::Type::PageFooter})
        bandMenu->addAction(DesignerScene::bandTitle(type), this, [this, type] { addBand(type); });
    auto *bandButton = new QToolButton(tools);
    bandButton->setText(QStringLiteral("区域"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(bandButton);
    tools->addSeparator();
    action(QStringLiteral("deleteItems"), QStringLiteral("删除"), QKeySequence::Delete, &ReportDesigner::deleteSelection);
    action(QStringLiteral("copyItems"), QStringLiteral("复制"), QKeySequence::Copy, &ReportDesigner::copySelection);
    action(QStringLiteral("pasteItems"), QStringLiteral("粘贴"), QKeySequence::Paste, &ReportDesigner::paste);
    // Undo and redo come from the stack itself, so their enabled state and text follow what is on
    // it.
    QAction *undo = m_undo->createUndoAction(this, QStringLiteral("撤销"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_undo->createRedoAction(this, QStringLiteral("重做"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcut(QKeySequence::Redo);
    tools->addAction(undo);
    tools->addAction(redo);
    addAction(undo);
    addAction(redo);
    tools->addSeparator();
    action(QStringLiteral("pageSetup"), QStringLiteral("页面设置"), {}, &ReportDesigner::editPage);
    // Zoom multiplies the current transform; 1.25 followed by 0.8 returns to the previous scale.
    action(QStringLiteral("zoomIn"), QStringLiteral("放大"), QKeySequence::ZoomIn, [this] { m_view->scale(1.25, 1.25); });
    action(QStringLiteral("zoomOut"), QStringLiteral("缩小"), QKeySequence::ZoomOut, [this] { m_view->scale(0.8, 0.8); });
    action(QStringLiteral("preview"), QStringLiteral("预览"), {}, &ReportDesigner::preview);
    action(QStringLiteral("save"), QStringLiteral("保存"), QKeySequence::Save, &ReportDesigner::save);
    // Writes the current template to a chosen file without changing where save stores it or
    // marking the stack clean.
    action(QStringLiteral("export"), QStringLiteral("导出到文件"), {}, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出报表格式"), QString(),
                                                          QStringLiteral("报表格式 (*.xml)"));
        if (path.isEmpty())
            return;
        try {
            TemplateXml::writeFile(m_template, path);
        } catch (const CoreError &error) {
            MessageBoxes::warning(this, error.userMessage());
        }
    });

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_view);
    splitter->addWidget(m_properties);
    splitter->setStretchFactor(0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addWidget(splitter, 1);
    resize(1200, 760);

    connect(m_scene, &QGraphicsScene::selectionChanged, this, &ReportDesigner::onSelectionChanged);
    // Queued, so the template change runs only after the scene has returned from emitting the
    // signal.
    connect(m_scene, &DesignerScene::geometryEdited, this, &ReportDesigner::onGeometryEdited, Qt::QueuedConnection);
    connect(m_properties, &PropertyPanel::itemEdited, this, [this](const ReportItem &item) {
        // Property edits apply only with exactly one item selected; the panel's item replaces that
        // item whole.
        if (m_selection.size() != 1)
            return;
        ReportTemplate after = m_template;
        after.bands[m_selection.first().band].items[m_selection.first().item] = item;
        change(after, QStringLiteral("修改属性"));
    });
    connect(m_properties, &PropertyPanel::bandEdited, this, [this](const ReportBand &band) {
        if (m_selectedBand < 0 || m_selectedBand >= m_template.bands.size())
            return;
        ReportTemplate after = m_template;
        ReportBand &target = after.bands[m_selectedBand];
        // Only the band's own fields come from the panel; its items stay as they are in the
        // template.
        const QList<ReportItem> items = target.items;
        target = band;
        target.items = items;
        change(after, QStringLiteral("修改区域"));
    });
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) {
        // A star marks a template that differs from the last load or save.
        setWindowTitle(QStringLiteral("报表设计 - %1%2").arg(m_template.title, clean ? QString() : QStringLiteral(" *")));
    });
}

void ReportDesigner::load()
{
    ReportTemplate report;
    // Blank starting page: 241 by 140 mm, portrait, margins left 12, top 5, right 12, bottom 5; it
    // stays when there is nothing to read.
    report.page = PageSetup{241, 140, false, 12, 5, 12, 5};
    try {
        QByteArray xml;
        if (!m_filePath.isEmpty()) {
            // A file path that does not exist yet starts from the blank template.
            if (QFile::exists(m_filePath))
                report = TemplateXml::readFile(m_filePath);
        } else {
            xml = ReportFormats::templateOf(m_context->db(), m_formatId);
            if (!xml.isEmpty())
                report = TemplateXml::read(xml);
        }
    } catch (const CoreError &error) {
        // report still holds the blank default here, because the read that threw never assigned
        // it.
        MessageBoxes::warning(this, error.userMessage() + QStringLiteral("\n将从空白格式开始。"));
    }
    // Untitled templates in database mode take the name of their format row.
    if (report.title.isEmpty() && m_context && m_formatId) {
        for (const ReportFormats::Row &row : ReportFormats::list(m_context->db())) {
            if (row.id == m_formatId)
                report.title = row.name;
        }
    }
    applyTemplate(report);
    // Loading is not undoable, and the loaded state counts as unmodified.
    m_undo->clear();
    m_undo->setClean();
    // Set here because cleanChanged does not fire when the stack was already clean.
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(m_template.title));
}

bool ReportDesigner::isModified() const
{
    return !m_undo->isClean();
}

// Records one undoable edit from m_template to after, named by text in the undo and redo actions.
// Callers set m_selection or m_selectedBand first, so these may name indices that exist only in
// after.
void ReportDesigner::change(const ReportTemplate &after, const QString &text)
{
    // Equal templates push nothing, so no-op edits leave no empty undo entries and do not mark the
    // report modified.
    if (after == m_template)
        return;
    m_undo->push(new TemplateChange(this, m_template, after, text));
}

void ReportDesigner::applyTemplate(const ReportTemplate &report)
{
    m_template = report;
    // Drops selected refs that point past the new template's bands or items, as after an undo that
    // removes them.
    QList<ItemRef> kept;
    for (const ItemRef &ref : m_selection) {
        if (ref.band < m_template.bands.size() && ref.item < m_template.bands.at(ref.band).items.size())
            kept.append(ref);
    }
    m_selection = kept;
    // With 3 bands, a selected band index of 4 becomes 2; with no bands it becomes -1.
    if (m_selectedBand >= m_template.bands.size())
        m_selectedBand = m_template.bands.isEmpty() ? -1 : int(m_template.bands.size()) - 1;
    // While this is set, selectionChanged signals from the half-built scene do not overwrite
    // m_selection.
    m_rebuilding = true;
    m_scene->rebuild(m_template, m_selection, m_selectedBand);
    m_rebuilding = false;
    // Reads the rebuilt scene's selection back and refreshes the property panel.
    onSelectionChanged();
}

// Re-applies the unchanged template so the scene is rebuilt around the new selection; the first
// item's band becomes the selected band.
void ReportDesigner::select(const QList<ItemRef> &items)
{
    m_selection = items;
    if (!items.isEmpty())
        m_selectedBand = items.first().band;
    applyTemplate(m_template);
}

void ReportDesigner::onSelectionChanged()
{
    // A negative band from the scene leaves m_selectedBand as it was.
    if (!m_rebuilding) {
        m_selection = m_scene->selectedItems();
        const int band = m_scene->selectedBand();
        if (band >= 0)
            m_selectedBand = band;
    }
    // One item shows its properties, no item shows the selected band, and several items show
    // nothing.
    if (m_selection.size() == 1) {
        const ItemRef ref = m_selection.first();
        m_properties->showItem(m_template.bands.at(ref.band).items.at(ref.item));
    } else if (m_selection.isEmpty() && m_selectedBand >= 0 && m_selectedBand < m_template.bands.size()) {
        m_properties->showBand(m_template.bands.at(m_selectedBand));
    } else {
        m_properties->showNothing();
    }
}

void ReportDesigner::onGeometryEdited(const QList<std::pair<ItemRef, QRectF>> &changes)
{
    // Scene rects become template geometry rounded to 0.1 mm, with y made relative to the band's
    // top: a rect at y 52.06 in a band starting at 40 gives qRound(120.6) / 10 = 12.1.
    ReportTemplate after = m_template;
    for (const auto &[ref, rect] : changes) {
        if (ref.band >= after.bands.size() || ref.item >= after.bands.at(ref.band).items.size())
            continue;
        ReportItem &item = after.bands[ref.band].items[ref.item];
        item.x = qRound(rect.x() * 10) / 10.0;
        item.y = qRound((rect.y() - m_scene->bandTop(ref.band)) * 10) / 10.0;
        item.width = qRound(rect.width() * 10) / 10.0;
        // A Line item with height 0 stays 0 whatever height its rect reports.
        item.height = item.kind == ReportItem::Kind::Line && item.height == 0 ? 0 : qRound(rect.height() * 10) / 10.0;
    }
    change(after, QStringLiteral("移动"));
}

// Strips trailing digits from prefix and returns the base plus the smallest positive number not
// already an item name in m_template: Memo12 with Memo1 and Memo2 used gives Memo3.
QString ReportDesigner::uniqueName(const QString &prefix) const
{
    QString base = prefix;
    while (!base.isEmpty() && base.back().isDigit())
        base.chop(1);
    const QStringList used = m_template.itemNames();
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!used.contains(name))
            return name;
    }
}

// Band for new or pasted items: the first selected item's band, else a valid selected band, else
// band 0, or -1 when there are no bands.
int ReportDesigner::targetBand() const
{
    if (!m_selection.isEmpty())
        return m_selection.first().band;
    if (m_selectedBand >= 0 && m_selectedBand < m_template.bands.size())
        return m_selectedBand;
    return m_template.bands.isEmpty() ? -1 : 0;
}

void ReportDesigner::addItem(ReportItem::Kind kind)
{
    ReportTemplate after = m_template;
    int band = targetBand();
    // With no bands at all, a 30 mm page header is created at index 0 to hold the item.
    if (band < 0) {
        ReportBand first;
        first.type = ReportBand::Type::PageHeader;
        first.name = QStringLiteral("PageHeader");
        first.height = 30;
        after.bands.append(first);
        band = 0;
    }
    ReportItem item;
    item.kind = kind;
    item.x = 2;
    item.y = 1;
    // Fields not set here keep ReportItem's defaults, so Text gets no size here and Rect only a
    // height.
    switch (kind) {
    case ReportItem::Kind::Text:
        item.name = uniqueName(QStringLiteral("Memo"));
        item.text = QStringLiteral("文本");
        break;
    case ReportItem::Kind::Picture:
        item.name = uniqueName(QStringLiteral("Picture"));
        item.width = 20;
        item.height = 15;
        break;
    case ReportItem::Kind::Barcode:
        item.name = uniqueName(QStringLiteral("Barcode"));
        item.width = 45;
        item.height = 10;
        item.text = QStringLiteral("123456789012");
        item.fontSize = 7;
        break;
    case ReportItem::Kind::Line:
        item.name = uniqueName(QStringLiteral("Line"));
        item.width = 40;
        item.height = 0;
        item.lineWidth = 0.3;
        break;
    case ReportItem::Kind::Rect:
        item.name = uniqueName(QStringLiteral("Rect"));
        item.height = 10;
        break;
    }
    after.bands[band].items.append(item);
    // Selects the new item by its index in after, which m_template does not have yet.
    m_selection = {ItemRef{band, int(after.bands[band].items.size()) - 1}};
    m_selectedBand = band;
    change(after, QStringLiteral("添加对象"));
}

void ReportDesigner::addBand(ReportBand::Type type)
{
    ReportTemplate after = m_template;
    ReportBand band;
    band.type = type;
    // Data bands start 6 mm high, the others 20; a third band added to two gets the type title
    // plus 3 as its name.
    band.height = type == ReportBand::Type::MasterData ? 6 : 20;
    band.name = DesignerScene::bandTitle(type) + QString::number(after.bands.size() + 1);
    after.bands.append(band);
    m_selection.clear();
    m_selectedBand = int(after.bands.size()) - 1;
    change(after, QStringLiteral("添加区域"));
}

void ReportDesigner::deleteSelection()
{
    ReportTemplate after = m_template;
    if (!m_selection.isEmpty()) {
        QList<ItemRef> refs = m_selection;
        // Removing later indices first keeps the rest valid: for items 1 and 3 of one band, 3 goes
        // first, since removing 1 first would move 3 to 2.
        std::sort(refs.begin(), refs.end(), [](ItemRef a, ItemRef b) {
            return a.band != b.band ? a.band > b.band : a.item > b.item;
        });
        for (const ItemRef &ref : refs)
            after.bands[ref.band].items.removeAt(ref.item);
        m_selection.clear();
        change(after, QStringLiteral("删除对象"));
    } else if (m_selectedBand >= 0 && m_selectedBand < after.bands.size()) {
        after.bands.removeAt(m_selectedBand);
        m_selectedBand = -1;
        change(after, QStringLiteral("删除区域"));
    }
}

void ReportDesigner::copySelection()
{
    // Copies item values into the dialog's own clipboard, not the system clipboard.
    m_clipboard.clear();
    for (const ItemRef &ref : m_selection)
        m_clipboard.append(m_template.bands.at(ref.band).items.at(ref.item));
}

void ReportDesigner::paste()
{
    const int band = targetBand();
    if (m_clipboard.isEmpty() || band < 0)
        return;
    ReportTemplate after = m_template;
    QList<ItemRef> pasted;
    // uniqueName reads m_template, so a copy of after is swapped in while naming; pasting Memo1
    // twice over an existing Memo1 gives Memo2 then Memo3.
    for (ReportItem item : m_clipboard) {
        ReportTemplate names = after;
        std::swap(m_template, names);
        item.name = uniqueName(item.name);
        std::swap(m_template, names);
        // Pasted items are offset 2 mm right and down from their source.
        item.x += 2;
        item.y += 2;
        after.bands[band].items.append(item);
        pasted.append({band, int(after.bands[band].items.size()) - 1});
    }
    m_selection = pasted;
    change(after, QStringLiteral("粘贴"));
}

void ReportDesigner::moveSelection(double dx, double dy)
{
    ReportTemplate after = m_template;
    for (const ItemRef &ref : m_selection) {
        after.bands[ref.band].items[ref.item].x += dx;
        after.bands[ref.band].items[ref.item].y += dy;
    }
    change(after, QStringLiteral("移动"));
}

void ReportDesigner::resizeSelection(double dw, double dh)
{
    ReportTemplate after = m_template;
    for (const ItemRef &ref : m_selection) {
        ReportItem &item = after.bands[ref.band].items[ref.item];
        item.width = std::max(0.0, item.width + dw);
        item.height = std::max(0.0, item.height + dh);
    }
    change(after, QStringLiteral("改变大小"));
}

// Arrows move the selection by 0.5 mm (0.1 with Ctrl); with Shift they resize it.
bool ReportDesigner::handleArrow(QKeyEvent *event)
{
    const double step = event->modifiers() & Qt::ControlModifier ? 0.1 : 0.5;
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: return false;
    }
    // Non-arrow keys, and arrows with nothing selected, return false so the key keeps its normal
    // handling.
    if (m_selection.isEmpty())
        return false;
    if (event->modifiers() & Qt::ShiftModifier)
        resizeSelection(dx, dy);
    else
        moveSelection(dx, dy);
    return true;
}

void ReportDesigner::keyPressEvent(QKeyEvent *event)
{
    if (!handleArrow(event))
        QDialog::keyPressEvent(event);
}

bool ReportDesigner::eventFilter(QObject *watched, QEvent *event)
{
    // Handled arrows are consumed so the view does not also scroll with them.
    if (watched == m_view && event->type() == QEvent::KeyPress && handleArrow(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool ReportDesigner::save()
{
    QByteArray xml;
    try {
        xml = TemplateXml::write(m_template);
        TemplateXml::read(xml); // refuse to store what could not be read back
        // A non-empty file path saves to the file; otherwise the database format row is updated.
        if (!m_filePath.isEmpty())
            TemplateXml::writeFile(m_template, m_filePath);
        else
            ReportFormats::setTemplate(m_context->db(), m_formatId, xml);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        // Returning false lets reject keep the dialog open after a failed save.
        return false;
    }
    if (m_context)
        m_context->log(QStringLiteral("报表设计-保存"));
    m_undo->setClean();
    return true;
}

void ReportDesigner::preview()
{
    try {
        // Renders with sample data built from the template itself, so a preview needs no real
        // records.
        const QList<RenderedPage> pages = Renderer::render(m_template, SampleData::forTemplate(m_template));
        ReportPreview::showPages(pages, QStringLiteral("预览（示例数据）"), this);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }
}

void ReportDesigner::editPage()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("页面设置"));
    auto *form = new QFormLayout(&dialog);
    auto *preset = new QComboBox(&dialog);
    // The first entry has no size; the others fill width and height in millimetres.
    preset->addItem(QStringLiteral("自定义"));
    preset->addItem(QStringLiteral("A4 (210×297)"), QSizeF(210, 297));
    preset->addItem(QStringLiteral("二等分 (241×140)"), QSizeF(241, 140));
    preset->addItem(QStringLiteral("三等分 (241×93)"), QSizeF(241, 93));
    preset->addItem(QStringLiteral("整张 (241×280)"), QSizeF(241, 280));
    const auto spinBox = [&dialog](double value, double high) {
        auto *box = new QDoubleSpinBox(&dialog);
        box->setRange(0, high);
        box->setDecimals(1);
        box->setValue(value);
        return box;
    };
    const PageSetup &page = m_template.page;
    QDoubleSpinBox *width = spinBox(page.width, 2000);
    QDoubleSpinBox *height = spinBox(page.height, 5000);
    auto *landscape = new QCheckBox(QStringLiteral("横向"), &dialog);
    landscape->setChecked(page.landscape);
    QDoubleSpinBox *left = spinBox(page.marginLeft, 500);
    QDoubleSpinBox *top = spinBox(page.marginTop, 500);
    QDoubleSpinBox *right = spinBox(page.marginRight, 500);
    QDoubleSpinBox *bottom = spinBox(page.marginBottom, 500);
    // The custom entry's empty data gives an invalid size, so choosing it leaves width and height
    // unchanged.
    connect(preset, &QComboBox::currentIndexChanged, &dialog, [=] {
        const QSizeF size = preset->currentData().toSizeF();
        if (size.isValid()) {
            width->setValue(size.width());
            height->setValue(size.height());
        }
    });
    form->addRow(QStringLiteral("纸张"), preset);
    form->addRow(QStringLiteral("宽(mm)"), width);
    form->addRow(QStringLiteral("高(mm)"), height);
    form->addRow(landscape);
    form->addRow(QStringLiteral("左边距"), left);
    form->addRow(QStringLiteral("上边距"), top);
    form->addRow(QStringLiteral("右边距"), right);
    form->addRow(QStringLiteral("下边距"), bottom);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ReportTemplate after = m_template;
    // Width and height are raised to at least 10 mm; margins are taken as entered.
    after.page = PageSetup{std::max(10.0, width->value()), std::max(10.0, height->value()), landscape->isChecked(),
                           left->value(), top->value(), right->value(), bottom->value()};
    // Margins leaving less than 5 mm to print in either direction drop the whole change after the
    // warning.
    if (after.page.printableWidth() < 5 || after.page.printableHeight() < 5) {
        MessageBoxes::warning(this, QStringLiteral("页边距太大，纸上没有可打印的地方。"));
        return;
    }
    change(after, QStringLiteral("页面设置"));
}

void ReportDesigner::reject()
{
    // Unsaved edits prompt to save; a failed save keeps the dialog open, and answering no closes
    // it without saving.
    if (isModified()) {
        if (MessageBoxes::question(this, QStringLiteral("报表格式已修改，是否保存？"), QStringLiteral("提示"))) {
            if (!save())
                return;
        }
    }
    QDialog::reject();
}
