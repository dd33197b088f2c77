/*
 * Shows the help document, shipped as a Qt resource, in a dialog with only a Close button.
 * documentText reads the Markdown file from the resource, and the constructor hands that text to a
 * text browser.
 */
#include "ui/app/HelpWindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("帮助"));
    auto *browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("helpText"));
    // Links in the document open in the system browser instead of inside the dialog.
    browser->setOpenExternalLinks(true);
    browser->setMarkdown(documentText());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    resize(760, 620);
}

// The resource lives in the static ui library: it must be registered by hand.
static void initHelpResource()
{
    Q_INIT_RESOURCE(help);
}

QString HelpWindow::documentText()
{
    // The resource is registered before every read, so documentText also works when no window has
    // been made.
    initHelpResource();
    QFile file(QStringLiteral(":/help/help.md"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("帮助文件缺失。");
    return QString::fromUtf8(file.readAll());
}
