/*
 * Turns a search text and a quantity typed into two line edits into a working line through
 * QuickInput::add. On success it clears both boxes, reloads the lines model and reports the new or
 * increased line. The bar filters key and focus events of its own boxes: Enter only moves focus
 * between them, and focus leaving the quantity box is what triggers the add.
 */
#include "ui/delivery/QuickInputBar.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/delivery/QuickInput.h"
#include "ui/delivery/WorkingLinesModel.h"
#include "ui/widgets/MessageBoxes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

QuickInputBar::QuickInputBar(AppContext *context, WorkingLinesModel *lines, std::function<QString()> priceLevel,
                             QWidget *parent)
    : QWidget(parent), m_context(context), m_lines(lines), m_priceLevel(std::move(priceLevel))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("快捷\n输入"), this));
    m_searchText = box(QStringLiteral("sp"));
    m_searchText->setToolTip(QStringLiteral("编号、条码、名称、拼音码、五笔码"));
    m_searchText->setMinimumWidth(200);
    layout->addWidget(m_searchText);
    layout->addWidget(new QLabel(QStringLiteral("数量"), this));
    m_quantity = box(QStringLiteral("tempedit"));
    m_quantity->setMaximumWidth(80);
    layout->addWidget(m_quantity);
    layout->addWidget(new QLabel(QStringLiteral("(支持条码扫描)"), this));
}

// Each box made here sends its events through this widget's eventFilter, which is how Enter and
// focus-out get their meaning.
QLineEdit *QuickInputBar::box(const QString &name)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->installEventFilter(this);
    return edit;
}

void QuickInputBar::addLine()
{
    const QVariant psid = m_lines->customerPsid();
    // Nothing happens without search text or without a customer psid on the lines model; an empty
    // quantity is still passed on as text.
    if (m_searchText->text().isEmpty() || psid.isNull())
        return;
    try {
        const QuickInput::Result r = QuickInput::add(m_context->db(), {m_lines->customerName(), psid, m_priceLevel(),
                                                                       m_searchText->text(), m_quantity->text(),
                                                                       m_context->desk()});
        if (r.outcome != QuickInput::Outcome::Added && r.outcome != QuickInput::Outcome::Increased)
            return; // none or several: the boxes keep their text
        m_searchText->clear();
        m_quantity->clear();
        // The lines are reloaded before the signal, so receivers of lineAdded find the line id
        // among the rows.
        m_lines->reload();
        emit lineAdded(r.lineId);
    } catch (const CoreError &e) {
        // After a failure the boxes also keep their text, so the entry can be corrected and tried
        // again.
        MessageBoxes::warning(this, e.userMessage());
    }
}

bool QuickInputBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in either box hands focus to the other one and is consumed. Example: a code
            // then Enter moves to the quantity box; 5 then Enter moves back to the search box, and
            // the quantity box's focus-out adds the line with quantity 5.
            QLineEdit *other = watched == m_searchText ? m_quantity : m_searchText;
            other->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_quantity) {
        // Any loss of focus counts, a mouse click elsewhere too, and the event still goes on to
        // the base filter below.
        addLine();
    }
    return QWidget::eventFilter(watched, event);
}
