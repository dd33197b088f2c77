/*
 * Swaps whole template snapshots on the designer: undo applies the state from before the edit,
 * redo the state after it, and QUndoStack calls redo once when the command is pushed.
 */
#include "ui/report/TemplateChange.h"

#include "ui/report/ReportDesigner.h"

TemplateChange::TemplateChange(ReportDesigner *designer, ReportTemplate before, ReportTemplate after,
                               const QString &text)
    : QUndoCommand(text), m_designer(designer), m_before(std::move(before)), m_after(std::move(after))
{
}

void TemplateChange::undo()
{
    m_designer->applyTemplate(m_before);
}

void TemplateChange::redo()
{
    m_designer->applyTemplate(m_after);
}
