#pragma once

#include <QTabWidget>
#include <functional>

// The page control pgc and its tab host: a screen opens as a page, an open screen is brought
// back instead of built twice, and the fixed pages cannot be closed.
class PageHost : public QTabWidget
{
    Q_OBJECT

public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    explicit PageHost(QWidget *parent = nullptr);

    // A page that is never closed; its content may be replaced later (setFixedContent).
    int addFixedPage(QWidget *content, const QString &caption);
    void setFixedContent(int index, QWidget *content);
    bool isFixed(int index) const;

    // Selects the page of the screen named screenName (its objectName) when one is open, else
    // builds it with create on a new page (or a page whose tab was hidden). A failure while
    // building frees the half-built window and leaves the page selected and empty; the
    // failure's message is then in lastError(). Returns the screen's window or nullptr.
    QWidget *openPage(const QString &screenName, const Factory &create);
    QWidget *openScreen(const QString &screenName) const; // the open window, or nullptr
    QString lastError() const { return m_lastError; }

    // Closing a page sends its screen a close event first (where it may ask to save), then frees it.
    // The close button: frees the active page unless it is fixed, then selects the page at the
    // same place (or the one before it).
    void closeActivePage();
    // Double click on a tab: frees that page unless it is fixed, keeping the selection.
    void closePageAt(int index);

signals:
    void buildFailed(const QString &message);

private:
    QWidget *windowOf(int index) const;
    // false when the screen keeps itself open (edits it could not write).
    bool askToClose(int index);

    QString m_lastError;
};
