/*
 * A line edit paired with a combo box of names: choosing an entry copies it into the edit as
 * picked, while typing clears the picked mark. The combo reloads its entries from the loader each
 * time its popup opens, keeping the current entry when it is still there. changed is emitted
 * whenever the edit's text changes, and also when only the picked mark changes.
 */
#include "ui/widgets/LookupFilter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Reads its entries each time it opens, so a name added meanwhile is there.
class ReloadingList : public QComboBox
{
public:
    ReloadingList(std::function<void()> reload, QWidget *parent)
        : QComboBox(parent), m_reload(std::move(reload))
    {
    }
    // Reloading before the popup opens shows names added since the last opening.
    void showPopup() override
    {
        m_reload();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_reload;
};

} // namespace

LookupFilter::LookupFilter(const QString &listName, const QString &editName, const QString &label, Loader loader,
                           QWidget *parent)
    : QWidget(parent), m_loader(std::move(loader))
{
    m_list = new ReloadingList([this] { reload(); }, this);
    m_list->setObjectName(listName);
    m_list->setMinimumWidth(140);
    m_list->setMaxVisibleItems(20);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(editName);
    m_edit->setClearButtonEnabled(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(label, this);
    caption->setBuddy(m_edit);
    row->addWidget(caption);
    row->addWidget(m_edit, 1);
    row->addWidget(m_list);

    connect(m_list, &QComboBox::textActivated, this, [this](const QString &entry) { setText(entry, true); });
    // textEdited fires only for user typing, so a setText call keeps the mark it set.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { m_picked = false; });
    connect(m_edit, &QLineEdit::textChanged, this, &LookupFilter::changed);
}

QString LookupFilter::text() const
{
    return m_edit->text();
}

void LookupFilter::setText(const QString &text, bool picked)
{
    // For example, a typed "张三" then set as picked: same is false and the text does not change, so
    // changed is emitted by hand. An empty text is never picked.
    const bool same = m_edit->text() == text && m_picked == picked;
    m_picked = picked && !text.isEmpty();
    if (m_edit->text() != text)
        m_edit->setText(text);
    else if (!same)
        emit changed(); // the same text now matched differently
}

void LookupFilter::reload()
{
    const QString current = m_list->currentText();
    // Blocking stops the clear and refill from emitting the combo's own signals; findText gives -1
    // when the old entry is gone, leaving nothing selected.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    m_list->addItems(m_loader ? m_loader() : QStringList());
    m_list->setCurrentIndex(m_list->findText(current));
}
