// Report templates come from the database and from files users pick: reading one must end in a
// template or a CoreError, and a template that reads must lay out and write back to itself.
#include "core/common/CoreError.h"
#include "report/data/SampleData.h"
#include "report/output/ReportOutput.h"
#include "report/render/Renderer.h"
#include "report/template/TemplateXml.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>

// Painting needs fonts, hence a GUI application on the offscreen platform.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    ReportTemplate report;
    try {
        report = TemplateXml::read(input);
    } catch (const CoreError &) {
        return 0;
    }
    const QByteArray written = TemplateXml::write(report);
    try {
        if (!(TemplateXml::read(written) == report))
            std::abort(); // what we write must read back unchanged
        const QList<RenderedPage> pages = Renderer::render(report, SampleData::forTemplate(report, 3));
        // A coarse picture of the first page runs barcodes, pictures and text through the painter.
        if (!pages.isEmpty())
            ReportOutput::toImage(pages.first(), 4);
    } catch (const CoreError &) {
        // Laying out may refuse (too many pages), but reading back what we wrote must not.
        try {
            TemplateXml::read(written);
        } catch (const CoreError &) {
            std::abort();
        }
    }
    return 0;
}
