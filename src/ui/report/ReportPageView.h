#pragma once

#include "report/render/RenderedPage.h"

#include <QWidget>

// One page drawn at a zoom on screen, as it will print.
class ReportPageView : public QWidget
{
    Q_OBJECT

public:
    explicit ReportPageView(QWidget *parent = nullptr);

    void setPage(const RenderedPage &page, double zoom);
    double pixelsPerMm() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RenderedPage m_page;
    double m_zoom = 1.0;
};
