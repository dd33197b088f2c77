/*
 * Shows a report template on a QGraphicsScene measured in millimetres and turns mouse drags into
 * geometry edits. rebuild() throws away every graphics item and stacks the bands top to bottom.
 * Each band gets a BandHeader strip, a white area and one DesignItem per report item, and the
 * scene records where each band's area begins. DesignItems are moved by Qt's own dragging or
 * resized from their bottom-right grip. On mouse release the scene reports every selected item's
 * rectangle through geometryEdited. ItemRef (band index and item index) ties each graphics item
 * back to the template.
 */
#include "ui/report/DesignerScene.h"

#include "report/render/PagePainter.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {
constexpr double cornerSize = 1.5; // mm: the resize grip at the bottom-right corner
}

// Width and height are raised to at least 0.5 mm so a zero-size item can still be seen and
// grabbed. The position is in scene units, so the band's top is added to the item's band-relative
// y.
DesignItem::DesignItem(const ReportItem &item, ItemRef ref, double bandTop)
    : QGraphicsRectItem(0, 0, std::max(item.width, 0.5), std::max(item.height, 0.5)), m_item(item), m_ref(ref)
{
    setPos(item.x, bandTop + item.y);
    setFlags(ItemIsSelectable | ItemIsMovable | ItemIsFocusable);
    setAcceptHoverEvents(true);
    setToolTip(item.name);
    // Items sit above band headers (z 0) and band areas (z -1), so a click inside a band reaches
    // the item first.
    setZValue(1);
}

// pos is in item coordinates. On an item no bigger than the grip, every point counts as the
// corner.
bool DesignItem::nearCorner(const QPointF &pos) const
{
    const QRectF r = rect();
    return pos.x() > r.right() - cornerSize && pos.y() > r.bottom() - cornerSize;
}

void DesignItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    // A copy is drawn, so the sample barcode text never reaches m_item.
    ReportItem shown = m_item;
    // Barcodes fed by data fields are drawn with sample data so the layout can be judged.
    if (shown.kind == ReportItem::Kind::Barcode && (shown.text.contains(u'[') || shown.text.isEmpty()))
        shown.text = shown.symbology == ReportItem::Symbology::Ean13 ? QStringLiteral("690123456789")
                                                                     : QStringLiteral("SH240315-0001");
    painter->save();
    // Hidden items stay on the design surface, faded to 35% opacity.
    if (!m_item.visible)
        painter->setOpacity(0.35);
    // Scale 1.0 because scene units are already the millimetres the item is stored in.
    PagePainter::paintItem(*painter, shown, rect(), 1.0);
    // An empty picture would draw nothing, so a grey caption with the item's name marks where it
    // is.
    if (shown.kind == ReportItem::Kind::Picture && shown.imageData.isEmpty()) {
        painter->setPen(QColor(0x88, 0x88, 0x88));
        painter->setFont(PagePainter::font(*painter, QStringLiteral("WenQuanYi Micro Hei"), 7, 1.0));
        painter->drawText(rect(), Qt::AlignCenter, QStringLiteral("图片\n") + shown.name);
    }
    painter->restore();
    // In Qt a pen width of 0 is a cosmetic pen, so the outline stays one pixel wide at any zoom.
    // The outline is drawn after restore(), so it is not faded with a hidden item.
    QPen outline(option->state & QStyle::State_Selected ? QColor(0x1f, 0x5f, 0xa8) : QColor(0xb0, 0xb0, 0xb0), 0);
    outline.setStyle(option->state & QStyle::State_Selected ? Qt::SolidLine : Qt::DotLine);
    painter->setPen(outline);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect());
    // The grip square is drawn only on selected items, over the same area nearCorner() accepts.
    if (option->state & QStyle::State_Selected) {
        const QRectF r = rect();
        painter->fillRect(QRectF(r.right() - cornerSize, r.bottom() - cornerSize, cornerSize, cornerSize),
                          QColor(0x1f, 0x5f, 0xa8));
    }
}

void DesignItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(nearCorner(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
    QGraphicsRectItem::hoverMoveEvent(event);
}

void DesignItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Only a left press inside the grip starts a resize. The base call still runs, so the press
    // selects the item as usual.
    m_resizing = event->button() == Qt::LeftButton && nearCorner(event->pos());
    QGraphicsRectItem::mousePressEvent(event);
}

void DesignItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // While resizing, the rectangle's corner follows the pointer in item coordinates with width
    // kept at least 0.5 mm. Skipping the base handler keeps the item from also being dragged.
    if (m_resizing) {
        const QPointF p = event->pos();
        setRect(0, 0, std::max(0.5, p.x()), std::max(0.0, p.y()));
        return;
    }
    QGraphicsRectItem::mouseMoveEvent(event);
}

void DesignItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The flag is cleared after the base release, so the next press decides afresh whether it is a
    // move or a resize.
    QGraphicsRectItem::mouseReleaseEvent(event);
    m_resizing = false;
}

BandHeader::BandHeader(const ReportBand &band, int index, double top, double width)
    : QGraphicsRectItem(0, 0, width, DesignerScene::headerHeight), m_index(index)
{
    // For example, a MasterData band named 明细 with data set sdbst gets the label 主数据：明细（数据集
    // sdbst）.
    m_label = DesignerScene::bandTitle(band.type) + QStringLiteral("：") + band.name;
    if (!band.dataSet.isEmpty())
        m_label += QStringLiteral("（数据集 %1）").arg(band.dataSet);
    setPos(0, top);
    // Headers can be selected but not moved; selecting one is how a band is chosen.
    setFlags(ItemIsSelectable);
    setZValue(0);
}

void BandHeader::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const bool selected = option->state & QStyle::State_Selected;
    painter->fillRect(rect(), selected ? QColor(0xc8, 0xdc, 0xf0) : QColor(0xe4, 0xe8, 0xee));
    painter->setPen(QColor(0x33, 0x44, 0x55));
    painter->setFont(PagePainter::font(*painter, QStringLiteral("WenQuanYi Micro Hei"), 8, 1.0));
    painter->drawText(rect().adjusted(1, 0, -1, 0), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

DesignerScene::DesignerScene(QObject *parent)
    : QGraphicsScene(parent)
{
}

// A type not listed gives an empty title.
QString DesignerScene::bandTitle(ReportBand::Type type)
{
    switch (type) {
    case ReportBand::Type::ReportTitle: return QStringLiteral("报表标题");
    case ReportBand::Type::PageHeader: return QStringLiteral("页眉");
    case ReportBand::Type::MasterData: return QStringLiteral("主数据");
    case ReportBand::Type::Summary: return QStringLiteral("汇总");
    case ReportBand::Type::PageFooter: return QStringLiteral("页脚");
    }
    return QString();
}

void DesignerScene::rebuild(const ReportTemplate &report, const QList<ItemRef> &selection, int selectedBand)
{
    // clear() deletes every graphics item, so DesignItem pointers from an earlier itemFor() do not
    // survive. The selection is restored from the refs passed in.
    clear();
    m_bandTops.clear();
    const double width = report.page.printableWidth();
    double y = 0;
    for (int b = 0; b < report.bands.size(); ++b) {
        const ReportBand &band = report.bands.at(b);
        auto *header = new BandHeader(band, b, y, width);
        addItem(header);
        // The header shows as selected only when no item is, so an item selection takes precedence
        // over the band.
        header->setSelected(b == selectedBand && selection.isEmpty());
        y += headerHeight;
        // m_bandTops holds the top of each band's white area, just below its header. With
        // headerHeight 5 and bandGap 2, a 30 mm band 0 has its header at 0 and its area at 5. The
        // next header is then at 37 and its area at 42.
        m_bandTops.append(y);
        auto *area = addRect(0, y, width, band.height, QPen(QColor(0xcc, 0xcc, 0xcc), 0), Qt::white);
        area->setZValue(-1);
        for (int i = 0; i < band.items.size(); ++i) {
            auto *item = new DesignItem(band.items.at(i), {b, i}, y);
            addItem(item);
            item->setSelected(selection.contains(ItemRef{b, i}));
        }
        y += band.height + bandGap;
    }
    // A 10 mm margin on each side; the height is never less than 50 mm, even for an empty
    // template.
    setSceneRect(QRectF(-10, -10, width + 20, std::max(50.0, y + 20)));
}

QList<ItemRef> DesignerScene::selectedItems() const
{
    QList<ItemRef> refs;
    for (QGraphicsItem *item : QGraphicsScene::selectedItems()) {
        if (item->type() == DesignItem::Type)
            refs.append(static_cast<DesignItem *>(item)->ref());
    }
    // Sorted by band and then item, so callers get template order whatever order the scene lists
    // selections in.
    std::sort(refs.begin(), refs.end(), [](ItemRef a, ItemRef b) {
        return a.band != b.band ? a.band < b.band : a.item < b.item;
    });
    return refs;
}

int DesignerScene::selectedBand() const
{
    // Returns the band of whichever selected header or item the scene lists first, or -1 when
    // nothing is selected. With items from several bands selected, the result depends on that
    // list's order.
    for (QGraphicsItem *item : QGraphicsScene::selectedItems()) {
        if (item->type() == BandHeader::Type)
            return static_cast<BandHeader *>(item)->bandIndex();
        if (item->type() == DesignItem::Type)
            return static_cast<DesignItem *>(item)->ref().band;
    }
    return -1;
}

// A linear scan over every scene item; null when no item carries the ref.
DesignItem *DesignerScene::itemFor(ItemRef ref) const
{
    for (QGraphicsItem *item : items()) {
        if (item->type() == DesignItem::Type && static_cast<DesignItem *>(item)->ref() == ref)
            return static_cast<DesignItem *>(item);
    }
    return nullptr;
}

void DesignerScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The base call delivers the release to the grabbing item first, so a DesignItem has finished
    // its move or resize before its geometry is read here.
    QGraphicsScene::mouseReleaseEvent(event);
    // Every selected design item is reported on any release, even a plain click that moved
    // nothing. pos() includes the band top added at construction, so the template's y is pos().y()
    // minus bandTop(ref.band).
    QList<std::pair<ItemRef, QRectF>> changes;
    for (QGraphicsItem *item : QGraphicsScene::selectedItems()) {
        if (item->type() != DesignItem::Type)
            continue;
        auto *design = static_cast<DesignItem *>(item);
        changes.append({design->ref(), QRectF(design->pos(), design->rect().size())});
    }
    if (!changes.isEmpty())
        emit geometryEdited(changes);
}
