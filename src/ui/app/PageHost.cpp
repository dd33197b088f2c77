/*
 * Hosts each screen on a bare tab sheet whose zero-margin layout holds one window. The window
 * pointer is kept as a dynamic property on the sheet, and a second property marks the fixed
 * sheets. windowOf reads that pointer back, so every lookup by screen name walks the tabs
 * comparing objectName. openPage tries an open window first, then a hidden non-fixed tab, then a
 * new tab. The close button and a tab double click both go through askToClose before the sheet,
 * and with it the window, is deleted.
 */
#include "ui/app/PageHost.h"

#include "core/common/CoreError.h"

#include <QApplication>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Set only by addFixedPage; isFixed reads it, and both close paths refuse such pages.
const char fixedProperty[] = "fixedPage";
// Holds the sheet's window as a QObject pointer; windowOf reads it, and a failed build clears it.
const char windowProperty[] = "pageWindow";

// The tab sheet: holds one screen window filling it.
QWidget *newSheet()
{
    auto *sheet = new QWidget;
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    return sheet;
}
} // namespace

PageHost::PageHost(QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("pgc"));
    setDocumentMode(true);
    auto *closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("pgcClose"));
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton->setToolTip(QStringLiteral("关闭当前页"));
    closeButton->setAutoRaise(true);
    setCornerWidget(closeButton, Qt::TopRightCorner);
    connect(closeButton, &QToolButton::clicked, this, &PageHost::closeActivePage);
    // QTabBar passes -1 when the double click hits no tab; closePageAt returns on a negative
    // index.
    connect(tabBar(), &QTabBar::tabBarDoubleClicked, this, &PageHost::closePageAt);
}

int PageHost::addFixedPage(QWidget *content, const QString &caption)
{
    QWidget *sheet = newSheet();
    sheet->setProperty(fixedProperty, true);
    const int index = addTab(sheet, caption);
    // The tab must exist first, because setFixedContent finds the sheet by index.
    setFixedContent(index, content);
    return index;
}

void PageHost::setFixedContent(int index, QWidget *content)
{
    QWidget *sheet = widget(index);
    if (!sheet || !content)
        return;
    // The old content is freed later through the event loop rather than at once.
    if (QWidget *old = windowOf(index))
        old->deleteLater();
    content->setParent(sheet);
    sheet->layout()->addWidget(content);
    sheet->setProperty(windowProperty, QVariant::fromValue<QObject *>(content));
    content->show();
}

bool PageHost::isFixed(int index) const
{
    const QWidget *sheet = widget(index);
    return sheet && sheet->property(fixedProperty).toBool();
}

QWidget *PageHost::windowOf(int index) const
{
    const QWidget *sheet = widget(index);
    // A sheet without the property gives an invalid QVariant and so nullptr.
    return sheet ? qobject_cast<QWidget *>(sheet->property(windowProperty).value<QObject *>()) : nullptr;
}

bool PageHost::askToClose(int index)
{
    // The screen's close event is where it asks about edits not yet saved, before it is freed; a
    // screen that could not write them stays.
    QWidget *window = windowOf(index);
    // A sheet with no window closes without asking; QWidget::close returns false when the screen
    // ignores its close event.
    return !window || window->close();
}

QWidget *PageHost::openScreen(const QString &screenName) const
{
    for (int index = 0; index < count(); ++index) {
        // Matches on objectName, which openPage sets to the screen name.
        if (QWidget *window = windowOf(index); window && window->objectName() == screenName)
            return window;
    }
    return nullptr;
}

QWidget *PageHost::openPage(const QString &screenName, const Factory &create)
{
    m_lastError.clear();
    // Both returns below restore this cursor: the early one for an open screen, and the one at the
    // end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int index = 0; index < count(); ++index) {
        QWidget *window = windowOf(index);
        if (window && window->objectName() == screenName) {
            window->show();
            // The title may have changed since the tab was made, so the tab text is taken again.
            setTabText(index, window->windowTitle());
            setCurrentIndex(index);
            window->setFocus();
            QApplication::restoreOverrideCursor();
            return window;
        }
    }

    // A page whose tab was hidden is used again before a new one is made.
    int index = -1;
    for (int i = 0; i < count(); ++i) {
        // Fixed sheets are never reused, even when hidden.
        if (!isTabVisible(i) && !isFixed(i)) {
            index = i;
            setTabVisible(i, true);
            break;
        }
    }
    // The caption stays empty until the window's title is known.
    if (index < 0)
        index = addTab(newSheet(), QString());
    setCurrentIndex(index);
    QWidget *sheet = widget(index);

    QWidget *window = nullptr;
    // Painting stays off while the window is built; it is turned back on after both success and
    // failure.
    setUpdatesEnabled(false);
    try {
        window = create(sheet);
        // A null result is turned into a CoreError so it takes the same cleanup path.
        if (!window)
            throw CoreError(QStringLiteral("无法打开此功能。"));
        window->setObjectName(screenName);
        window->setParent(sheet);
        // Clears top-level flags (for example a window built as a dialog) so it embeds in the
        // sheet.
        window->setWindowFlags(Qt::Widget);
        sheet->layout()->addWidget(window);
        setTabText(index, window->windowTitle());
        sheet->setProperty(windowProperty, QVariant::fromValue<QObject *>(window));
        window->show();
    } catch (const CoreError &error) {
        m_lastError = error.userMessage();
    } catch (const std::exception &error) {
        m_lastError = QString::fromLocal8Bit(error.what());
    }
    if (!m_lastError.isEmpty()) {
        // Whatever the failed build left on the sheet goes with it.
        delete window;
        window = nullptr;
        qDeleteAll(sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        sheet->setProperty(windowProperty, QVariant());
    }
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    // Emitted only after the cursor and painting are back to normal.
    if (!m_lastError.isEmpty())
        emit buildFailed(m_lastError);
    return window;
}

void PageHost::closeActivePage()
{
    const int index = currentIndex();
    // currentIndex is -1 when there are no tabs.
    if (index < 0 || isFixed(index) || !askToClose(index))
        return;
    QWidget *sheet = widget(index);
    // removeTab does not delete the page, so the sheet is deleted here, and the window goes with
    // it as its child.
    removeTab(index);
    delete sheet;
    if (count() > 0)
        setCurrentIndex(qMin(index, count() - 1));
}

void PageHost::closePageAt(int index)
{
    if (index < 0 || isFixed(index) || !askToClose(index))
        return;
    // The current page is remembered so that closing another tab keeps it selected.
    QWidget *current = currentWidget();
    QWidget *sheet = widget(index);
    removeTab(index);
    delete sheet;
    if (current != sheet)
        setCurrentWidget(current);
}
