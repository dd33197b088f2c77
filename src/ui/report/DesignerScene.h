#pragma once

#include "report/template/ReportTemplate.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>

// Where a design item lives in the template.
struct ItemRef
{
    int band = -1;
    int item = -1;
    bool operator==(const ItemRef &other) const = default;
};

// One report item on the design surface; geometry in millimetres (scene units).
class DesignItem : public QGraphicsRectItem
{
public:
    enum { Type = UserType + 1 };
    DesignItem(const ReportItem &item, ItemRef ref, double bandTop);

    int type() const override { return Type; }
    ItemRef ref() const { return m_ref; }
    bool isResizing() const { return m_resizing; }

protected:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    bool nearCorner(const QPointF &pos) const;

    ReportItem m_item;
    ItemRef m_ref;
    bool m_resizing = false;
};

// The strip above each band, naming it; clicking it selects the band.
class BandHeader : public QGraphicsRectItem
{
public:
    enum { Type = UserType + 2 };
    BandHeader(const ReportBand &band, int index, double top, double width);
    int type() const override { return Type; }
    int bandIndex() const { return m_index; }

protected:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_label;
    int m_index;
};

// Draws a template as stacked bands; tells the designer when the user moved or resized items.
class DesignerScene : public QGraphicsScene
{
    Q_OBJECT

public:
    static constexpr double headerHeight = 5;
    static constexpr double bandGap = 2;

    explicit DesignerScene(QObject *parent = nullptr);

    void rebuild(const ReportTemplate &report, const QList<ItemRef> &selection, int selectedBand);
    QList<ItemRef> selectedItems() const;
    int selectedBand() const;
    double bandTop(int band) const { return m_bandTops.value(band); }
    DesignItem *itemFor(ItemRef ref) const;

    static QString bandTitle(ReportBand::Type type);

signals:
    // Items were dragged or resized with the mouse; their new rectangles are in scene millimetres.
    void geometryEdited(const QList<std::pair<ItemRef, QRectF>> &changes);

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QList<double> m_bandTops;
};
