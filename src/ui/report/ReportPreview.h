#pragma once

#include "report/render/RenderedPage.h"

#include <QDialog>
#include <QList>

class QLabel;
class QScrollArea;
class ReportPageView;

// The preview window of finished pages: page through, zoom, print (with the print dialog) and
// save as PDF. Opened modally by the screens that print.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(const QList<RenderedPage> &pages, QWidget *parent = nullptr);

    // Shows the pages modally; returns once the window is closed.
    static void showPages(const QList<RenderedPage> &pages, const QString &title, QWidget *parent);

    const QList<RenderedPage> &pages() const { return m_pages; }
    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    void setPage(int index);
    void setZoom(double zoom);
    void fitWidth();

    // Print with the system dialog; true when something was sent to a printer.
    bool printWithDialog();
    // Ask for a file and write the pages there; true when written.
    bool saveAsPdf();

signals:
    void printed();

private:
    void update();

    QList<RenderedPage> m_pages;
    int m_page = 0;
    double m_zoom = 1.0;
    ReportPageView *m_view;
    QScrollArea *m_scroll;
    QLabel *m_pageLabel;
};

// Prints pages after the user picked a printer in the print dialog; true when printed.
bool printPagesWithDialog(const QList<RenderedPage> &pages, QWidget *parent);
