#pragma once

#include "report/template/ReportTemplate.h"

#include <QUndoCommand>

class ReportDesigner;

// One designer edit as a before/after pair of the whole template: templates are small and
// their pictures shared, so snapshots keep undo simple and exact.
class TemplateChange : public QUndoCommand
{
public:
    TemplateChange(ReportDesigner *designer, ReportTemplate before, ReportTemplate after, const QString &text);

    void undo() override;
    void redo() override;

private:
    ReportDesigner *m_designer;
    ReportTemplate m_before;
    ReportTemplate m_after;
};
