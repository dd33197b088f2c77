#pragma once

#include "report/ReportDocument.h"
#include "report/render/RenderedPage.h"

#include <QDialog>
#include <QList>
#include <optional>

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
    // A filled report: shown and saved as PDF as designed, printed as its format asks (the dialog
    // starts on the format's printer; its copies with their names; its offset).
    explicit ReportPreview(const ReportDocument &report, QWidget *parent = nullptr);

    // Shows the pages or the report modally; returns once the window is closed.
    static void showPages(const QList<RenderedPage> &pages, const QString &title, QWidget *parent);
    static void showReport(const ReportDocument &report, const QString &title, QWidget *parent);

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
    std::optional<ReportDocument> m_report; // printed with its format's settings when given
    int m_page = 0;
    double m_zoom = 1.0;
    ReportPageView *m_view;
    QScrollArea *m_scroll;
    QLabel *m_pageLabel;
};

// Prints pages after the user picked a printer in the print dialog; true when printed.
bool printPagesWithDialog(const QList<RenderedPage> &pages, QWidget *parent);
// The same for a filled report of pageCount pages (one copy): the dialog starts on its format's
// printer (a named one that cannot print is said, and nothing opens), the job holds the format's
// copies moved by its offset.
bool printReportWithDialog(const ReportDocument &report, int pageCount, QWidget *parent);
