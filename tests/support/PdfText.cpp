/*
 * Runs poppler's pdftotext and pdfinfo as child processes and returns their standard output as
 * text.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <QStandardPaths>

namespace PdfText {

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that fails to start or runs longer than 30 seconds gives an empty string.
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

QStringList pages(const QString &pdf)
{
    // Form feeds separate the pages, and the empty piece after the last page is dropped, e.g. two
    // pages split into three pieces and two are kept.
    QStringList result = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(u'\f');
    if (!result.isEmpty() && result.last().trimmed().isEmpty())
        result.removeLast();
    return result;
}

QString info(const QString &pdf)
{
    return run(QStringLiteral("pdfinfo"), {pdf});
}

} // namespace PdfText
