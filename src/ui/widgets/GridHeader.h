#pragma once

#include <QHeaderView>

// DataGrid's column header. A title "上|下" makes a two-level header: the upper text spans the
// neighbouring columns that share it (a month over its quantity and amount), the lower text is the
// column's own. Plain titles fill the whole height.
class GridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeader(QWidget *parent = nullptr);

    static QString upperText(const QString &title);
    static QString lowerText(const QString &title);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QString titleAt(int logicalIndex) const;
    bool twoLevels() const;
};
