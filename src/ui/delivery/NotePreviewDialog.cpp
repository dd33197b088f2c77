/*
 * Shows a filled note as page images for preview, with buttons to print through a dialog and to
 * save as PDF. The document is rendered once when the dialog is built. Each page becomes a
 * bordered label at 96 dpi inside a centred scroll area. The document is held by reference, and
 * the print and PDF handlers use it later through m_doc.
 */
#include "ui/delivery/NotePreviewDialog.h"

#include "core/common/CoreError.h"
#include "report/output/ReportOutput.h"
#include "ui/report/ReportPreview.h"
#include "ui/widgets/MessageBoxes.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

NotePreviewDialog::NotePreviewDialog(const ReportDocument &doc, QWidget *parent)
    : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("previewForm"));
    setWindowTitle(QStringLiteral("预览"));
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    auto *print = new QPushButton(QStringLiteral("打印"), this);
    print->setObjectName(QStringLiteral("previewPrint"));
    auto *pdf = new QPushButton(QStringLiteral("保存为PDF"), this);
    pdf->setObjectName(QStringLiteral("previewPdf"));
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    auto *pagesWidget = new QWidget;
    auto *pages = new QVBoxLayout(pagesWidget);
    // Rendered once; the count taken from this rendering is handed to the print dialog.
    const QList<RenderedPage> rendered = doc.render();
    for (const RenderedPage &page : rendered) {
        auto *label = new QLabel;
        label->setPixmap(QPixmap::fromImage(ReportOutput::toImage(page, 96)));
        label->setFrameShape(QFrame::Box);
        pages->addWidget(label, 0, Qt::AlignHCenter);
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(pagesWidget);
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setBackgroundRole(QPalette::Dark);
    layout->addWidget(scroll, 1);

    // Closing accepts the dialog, since it has no result to cancel.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    const int pageCount = int(rendered.size());
    connect(print, &QPushButton::clicked, this, [this, pageCount] { printReportWithDialog(m_doc, pageCount, this); });
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存为PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
        // An empty path means the save dialog was cancelled, so nothing is written.
        if (path.isEmpty())
            return;
        try {
            m_doc.renderToPdf(path);
        } catch (const CoreError &e) {
            MessageBoxes::critical(this, e.userMessage());
        }
    });
    resize(1000, 760);
}
