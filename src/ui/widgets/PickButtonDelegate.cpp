/*
 * Adds a "…" action at the end of each line-edit cell editor, which emits pickRequested with the
 * edited cell when triggered.
 */
#include "ui/widgets/PickButtonDelegate.h"

#include <QAction>
#include <QLineEdit>
#include <QPersistentModelIndex>

QWidget *PickButtonDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Editors that are not line edits are returned unchanged, without a button.
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        QAction *pick = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        pick->setObjectName(QStringLiteral("pick"));
        pick->setText(QStringLiteral("…"));
        pick->setToolTip(QStringLiteral("选择产品"));
        // A persistent index follows the cell through row changes; once the row is gone it is
        // invalid and nothing is emitted.
        const QPersistentModelIndex cell(index);
        connect(pick, &QAction::triggered, this, [this, cell] {
            if (cell.isValid())
                emit pickRequested(cell);
        });
    }
    return editor;
}
