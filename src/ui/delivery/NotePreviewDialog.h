#pragma once

#include "report/ReportDocument.h"

#include <QDialog>

// The preview window of a filled note: its pages, printing with a dialog, saving as PDF.
class NotePreviewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NotePreviewDialog(const ReportDocument &doc, QWidget *parent = nullptr);

    // The filled note shown, as "保存为PDF" writes it.
    const ReportDocument &document() const { return m_doc; }

private:
    const ReportDocument &m_doc;
};
