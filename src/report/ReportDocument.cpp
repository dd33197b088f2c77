/*
 * Wraps one report template together with its named data sets. The setters look up an item by
 * name, change it in place and return false when the template lacks it. The render calls pass the
 * template and the data sets to Renderer. Printed copies are rendered from a copy of the whole
 * document, so a copy's label never changes the original.
 */
#include "report/ReportDocument.h"

#include "core/common/CoreError.h"
#include "report/ReportFormats.h"
#include "report/output/ReportOutput.h"
#include "report/render/Expression.h"
#include "report/render/Renderer.h"
#include "report/template/NumberFormat.h"
#include "report/template/TemplateXml.h"

#include <QBuffer>

std::optional<ReportDocument> ReportDocument::fromBbmc(const QSqlDatabase &db, const QString &name,
                                                       Qt::CaseSensitivity sensitivity)
{
    const std::optional<QByteArray> xml = ReportFormats::findTemplate(db, name, sensitivity);
    if (!xml)
        return std::nullopt;
    return fromXml(*xml);
}

ReportDocument ReportDocument::fromXml(const QByteArray &xml)
{
    return ReportDocument(TemplateXml::read(xml));
}

ReportDocument ReportDocument::fromFile(const QString &path)
{
    return ReportDocument(TemplateXml::readFile(path));
}

bool ReportDocument::setText(const QString &name, const QString &text)
{
    ReportItem *target = item(name);
    if (!target)
        return false;
    // Text set by the program is shown as is, never read as [expressions].
    QString escaped;
    escaped.reserve(text.size());
    // Each [ becomes the expression ['['], so "A[1]" is stored as "A['[']1]"; ] is left as it is.
    for (const QChar c : text) {
        if (c == u'[')
            escaped += QStringLiteral("['[']");
        else
            escaped += c;
    }
    target->text = escaped;
    return true;
}

bool ReportDocument::setVisible(const QString &name, bool visible)
{
    ReportItem *target = item(name);
    if (!target)
        return false;
    target->visible = visible;
    return true;
}

bool ReportDocument::setPicture(const QString &name, const QByteArray &encodedImage)
{
    ReportItem *target = item(name);
    if (!target)
        return false;
    target->imageData = encodedImage;
    return true;
}

bool ReportDocument::setPicture(const QString &name, const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image saves nothing, so the item gets empty bytes and loses its picture.
    if (!image.isNull())
        image.save(&buffer, "PNG");
    return setPicture(name, bytes);
}

bool ReportDocument::setNumberFormat(const QString &name, const QString &format)
{
    ReportItem *target = item(name);
    // An invalid format leaves the item's format unchanged, and the call reports false just as it
    // does for a missing item.
    if (!target || !NumberFormat::isValid(format))
        return false;
    target->numberFormat = format;
    return true;
}

QList<RenderedPage> ReportDocument::render() const
{
    return Renderer::render(m_template, m_dataSets);
}

QList<RenderedPage> ReportDocument::renderCopies() const
{
    QList<RenderedPage> pages;
    for (int copy = 0; copy < copyCount(); ++copy)
        pages += renderCopy(copy);
    return pages;
}

QList<RenderedPage> ReportDocument::renderCopy(int copy) const
{
    const PrintSettings &print = m_template.print;
    // A copy without a name of its own keeps the label as designed.
    if (copy < 0 || copy >= print.copyNames.size())
        return render();
    // The label is set on a copy, so this document keeps its designed label for the next copy. If
    // the template has no copyLabel item, setText does nothing and the copy prints as designed.
    ReportDocument named = *this;
    named.setText(print.copyLabel, print.copyNames.at(copy));
    return named.render();
}

void ReportDocument::renderToPdf(const QString &path) const
{
    ReportOutput::toPdf(render(), path);
}
