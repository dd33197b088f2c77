/*
 * Overwrites built-in texts with the firm's captions. Labels are matched by objectName, line
 * columns by their current title, and register columns by position.
 */
#include "ui/widgets/CaptionApplier.h"

#include "core/common/ScreenCaptions.h"
#include "ui/widgets/DataGrid.h"

#include <QLabel>

namespace CaptionApplier {

void applyHeaderLabels(QWidget *root, const ScreenCaptions &captions)
{
    for (const ScreenCaptions::HeaderField &field : ScreenCaptions::headerFields()) {
        for (auto *label : root->findChildren<QLabel *>(field.entryLabel))
            label->setText(captions.headerText(field.column, field.builtInLabel));
        // Fields without a register label change only the entry page's label.
        if (field.registerLabel.isEmpty())
            continue;
        for (auto *label : root->findChildren<QLabel *>(field.registerLabel))
            label->setText(captions.headerText(field.column, field.builtInRegisterLabel));
    }
}

void applyLineColumns(DataGrid *grid, const ScreenCaptions &captions)
{
    for (const QString &field : grid->fieldNames()) {
        // Matched by the title the column shows now. A title that is not a built-in line title
        // gives no entry, and that column is left untouched.
        const auto column = captions.lineColumn(grid->columnTitle(field));
        if (!column)
            continue;
        if (!column->name.isEmpty())
            grid->setColumnTitle(field, column->name);
        grid->setColumnVisible(field, column->shown);
    }
}

void applyRegisterGridTitles(DataGrid *grid, const ScreenCaptions &captions)
{
    const QStringList fields = grid->fieldNames();
    for (const ScreenCaptions::HeaderField &field : ScreenCaptions::headerFields()) {
        // registerGridColumn counts from 1: a value of 3 titles fields.at(2). A value of 0 or one
        // past the field count changes nothing.
        if (field.registerGridColumn > 0 && field.registerGridColumn <= fields.size())
            grid->setColumnTitle(fields.at(field.registerGridColumn - 1),
                                 captions.headerText(field.column, field.builtInColumnTitle));
    }
}

} // namespace CaptionApplier
