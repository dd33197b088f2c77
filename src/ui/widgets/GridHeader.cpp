#include "ui/widgets/GridHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

GridHeader::GridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // As the table view's own header: titles are clicked to sort.
    setSectionsClickable(true);
}

QString GridHeader::upperText(const QString &title)
{
    const qsizetype bar = title.indexOf(u'|');
    return bar < 0 ? QString() : title.left(bar);
}

QString GridHeader::lowerText(const QString &title)
{
    const qsizetype bar = title.indexOf(u'|');
    return bar < 0 ? title : title.mid(bar + 1);
}

QString GridHeader::titleAt(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

bool GridHeader::twoLevels() const
{
    for (int i = 0; i < count(); ++i) {
        if (titleAt(i).contains(u'|'))
            return true;
    }
    return false;
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (twoLevels())
        size.setHeight(size.height() * 2);
    return size;
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int section) const
{
    const QString title = titleAt(section);
    if (!twoLevels()) {
        QHeaderView::paintSection(painter, rect, section);
        return;
    }
    const QString upper = upperText(title);
    const int half = rect.height() / 2;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.textAlignment = Qt::AlignCenter;
    if (upper.isEmpty()) {
        // A plain title among two-level ones fills the whole height.
        option.rect = rect;
        option.section = section;
        option.text = title;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        return;
    }
    // The upper band spans the visible neighbours with the same upper text; each section paints
    // the whole band the same way, so the text sits in the middle of the span.
    const int visual = visualIndex(section);
    int first = visual;
    while (first > 0 && upperText(titleAt(logicalIndex(first - 1))) == upper)
        --first;
    int last = visual;
    while (last + 1 < count() && upperText(titleAt(logicalIndex(last + 1))) == upper)
        ++last;
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    painter->save();
    painter->setClipRect(rect);
    option.rect = QRect(left, rect.top(), right - left, half);
    option.section = section;
    option.text = upper;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    option.rect = QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    option.text = lowerText(title);
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}
