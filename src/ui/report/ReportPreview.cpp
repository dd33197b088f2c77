/*
 * Shows finished pages in a modal window and prints them through the system print dialog.
 * ReportPreview keeps the pages, the current page index and the zoom. setPage and setZoom clamp
 * their argument and then call the private update, which hands the page to ReportPageView and
 * rewrites the page label. Both free print functions share withPrintDialog, which chooses a
 * printer, runs the dialog and reports any CoreError in a message box. When the preview was built
 * from a ReportDocument, printing goes through that report, while paging, zoom and PDF use the
 * rendered pages.
 */
#include "ui/report/ReportPreview.h"

#include "core/common/CoreError.h"
#include "print/ReportPrinter.h"
#include "report/output/ReportOutput.h"
#include "ui/report/ReportPageView.h"
#include "ui/widgets/MessageBoxes.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <functional>

namespace {

// The print dialog on a printer chosen for the format's settings; print gets the printer the user
// confirmed. Problems are said in a message box; true when printed.
bool withPrintDialog(int pageCount, const PrintSettings &settings, QWidget *parent,
                     const std::function<void(QPrinter &)> &print)
{
    // With no pages the dialog is never shown and the result is false.
    if (pageCount <= 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    try {
        // A CoreError while choosing the printer is shown to the user, and the dialog never opens.
        ReportPrinter::choosePrinter(printer, settings);
    } catch (const CoreError &error) {
        MessageBoxes::warning(parent, error.userMessage());
        return false;
    }
    QPrintDialog dialog(&printer, parent);
    // Limits the page range the user can enter to 1..pageCount.
    dialog.setMinMax(1, pageCount);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    try {
        // The callback prints on the printer exactly as the user left it in the dialog.
        print(printer);
    } catch (const CoreError &error) {
        MessageBoxes::warning(parent, error.userMessage());
        return false;
    }
    return true;
}

} // namespace

bool printPagesWithDialog(const QList<RenderedPage> &pages, QWidget *parent)
{
    // Loose pages have no format, so a default-constructed PrintSettings is passed. Capturing
    // pages by reference is enough, because withPrintDialog calls the lambda before it returns.
    return withPrintDialog(int(pages.size()), PrintSettings(), parent,
                           [&pages](QPrinter &printer) { ReportPrinter::toPrinter(pages, printer); });
}

bool printReportWithDialog(const ReportDocument &report, int pageCount, QWidget *parent)
{
    return withPrintDialog(pageCount, report.reportTemplate().print, parent,
                           [&report](QPrinter &printer) { ReportPrinter::print(report, printer); });
}

ReportPreview::ReportPreview(const QList<RenderedPage> &pages, QWidget *parent)
    : QDialog(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    // Turning autoDefault off keeps Enter from pressing whichever button has the focus.
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *first = button(QStringLiteral("firstPage"), QStringLiteral("首页"));
    QPushButton *previous = button(QStringLiteral("previousPage"), QStringLiteral("上一页"));
    QPushButton *next = button(QStringLiteral("nextPage"), QStringLiteral("下一页"));
    QPushButton *last = button(QStringLiteral("lastPage"), QStringLiteral("末页"));
    QPushButton *zoomIn = button(QStringLiteral("zoomIn"), QStringLiteral("放大"));
    QPushButton *zoomOut = button(QStringLiteral("zoomOut"), QStringLiteral("缩小"));
    QPushButton *fit = button(QStringLiteral("fitWidth"), QStringLiteral("适合宽度"));
    QPushButton *print = button(QStringLiteral("print"), QStringLiteral("打印(&P)"));
    QPushButton *pdf = button(QStringLiteral("savePdf"), QStringLiteral("另存为PDF"));
    QPushButton *close = button(QStringLiteral("close"), QStringLiteral("关闭(&X)"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));

    connect(first, &QPushButton::clicked, this, [this] { setPage(0); });
    // An index past either end is clamped by setPage, so at the first or last page these buttons
    // leave the page where it is.
    connect(previous, &QPushButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { setPage(m_page + 1); });
    connect(last, &QPushButton::clicked, this, [this] { setPage(int(m_pages.size()) - 1); });
    // Zoom moves in steps of a factor of 1.25, and setZoom clamps it to 0.2–5.0. From 1.0, three
    // presses of zoom in give about 1.95.
    connect(zoomIn, &QPushButton::clicked, this, [this] { setZoom(m_zoom * 1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { setZoom(m_zoom / 1.25); });
    connect(fit, &QPushButton::clicked, this, &ReportPreview::fitWidth);
    connect(print, &QPushButton::clicked, this, [this] {
        // printed is emitted only when printWithDialog reports that something was sent to a
        // printer.
        if (printWithDialog())
            emit printed();
    });
    connect(pdf, &QPushButton::clicked, this, &ReportPreview::saveAsPdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *tools = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(previous),
                       static_cast<QWidget *>(m_pageLabel), static_cast<QWidget *>(next), static_cast<QWidget *>(last),
                       static_cast<QWidget *>(zoomOut), static_cast<QWidget *>(zoomIn), static_cast<QWidget *>(fit)})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(print);
    tools->addWidget(pdf);
    tools->addWidget(close);

    // Created without a parent: setWidget hands ownership to the scroll area.
    m_view = new ReportPageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_scroll, 1);
    resize(1000, 720);
    // This calls the class's own update, which shows page 0 at zoom 1, or the empty-list text when
    // there are no pages.
    update();
}

ReportPreview::ReportPreview(const ReportDocument &report, QWidget *parent)
    : ReportPreview(report.render(), parent)
{
    m_report = report;
}

namespace {

void showModally(ReportPreview &preview, const QString &title)
{
    if (!title.isEmpty())
        preview.setWindowTitle(title);
    // Fits the width before exec, using the viewport width the scroll area has at that moment.
    preview.fitWidth();
    preview.exec();
}

} // namespace

void ReportPreview::showReport(const ReportDocument &report, const QString &title, QWidget *parent)
{
    // A stack object: the call returns only after the modal window is closed.
    ReportPreview preview(report, parent);
    showModally(preview, title);
}

void ReportPreview::showPages(const QList<RenderedPage> &pages, const QString &title, QWidget *parent)
{
    ReportPreview preview(pages, parent);
    showModally(preview, title);
}

void ReportPreview::setPage(int index)
{
    // The max(0, …) keeps the upper bound from dropping below the lower one when the list is
    // empty. With 3 pages, an index of 5 becomes 2 and -1 becomes 0.
    m_page = std::clamp(index, 0, std::max(0, int(m_pages.size()) - 1));
    update();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.2, 5.0);
    update();
}

void ReportPreview::fitWidth()
{
    if (m_pages.isEmpty())
        return;
    // Uses the viewport width minus 20 pixels. If this is 50 or less, or the paper width is not
    // positive, the zoom stays as it is.
    const double available = m_scroll->viewport()->width() - 20;
    const double pageMm = m_pages.at(m_page).paperSize.width();
    if (available > 50 && pageMm > 0)
        setZoom(available / (pageMm * m_view->logicalDpiX() / 25.4));
}

void ReportPreview::update()
{
    // With no pages the view never gets a page, and only the label changes.
    if (m_pages.isEmpty()) {
        m_pageLabel->setText(QStringLiteral("没有可打印的内容"));
        return;
    }
    m_view->setPage(m_pages.at(m_page), m_zoom);
    m_pageLabel->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(m_page + 1).arg(m_pages.size()));
}

bool ReportPreview::printWithDialog()
{
    // m_report is present only when the report constructor was used.
    if (m_report)
        return printReportWithDialog(*m_report, int(m_pages.size()), this);
    return printPagesWithDialog(m_pages, this);
}

bool ReportPreview::saveAsPdf()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("另存为PDF"), QString(),
                                                      QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return false;
    try {
        // Writes m_pages, the pages as shown, and not a fresh render of the report.
        ReportOutput::toPdf(m_pages, path);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return false;
    }
    return true;
}
