#pragma once

#include <QStyledItemDelegate>

// A cell editor with a pick button at its end ("…"), for a column whose value can be typed or chosen
// from a list window; the button asks the screen to open that window for the cell.
class PickButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void pickRequested(const QModelIndex &index) const;
};
