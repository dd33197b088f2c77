// Rendering a 50-line delivery note on the shipped two-per-page form to a PDF file.
#include "core/db/Database.h"
#include "report/ReportDocument.h"
#include "report/data/SampleData.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

ReportDocument noteWithLines(int lines)
{
    // Static, so the temporary folder and its database last the whole run and each call reuses
    // them.
    static QTemporaryDir folder;
    static QSqlDatabase db = Database::open(folder.path(), QStringLiteral("bench_report"));
    // Loads the 送货单(二等分) template, fills every data set SampleData makes for it with the given
    // line count, and puts one note number in both shdno and shdbc.
    std::optional<ReportDocument> doc = ReportDocument::fromBbmc(db, QStringLiteral("送货单(二等分)"));
    const auto sets = SampleData::forTemplate(doc->reportTemplate(), lines);
    for (auto it = sets.constBegin(); it != sets.constEnd(); ++it)
        doc->setDataSet(it.key(), it.value());
    doc->setText(QStringLiteral("shdno"), QStringLiteral("SH240315-0027"));
    doc->setText(QStringLiteral("shdbc"), QStringLiteral("SH240315-0027"));
    return *doc;
}

void renderNoteToPdf(benchmark::State &state)
{
    const ReportDocument doc = noteWithLines(int(state.range(0)));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("note.pdf"));
    for (auto _ : state)
        doc.renderToPdf(path);
    // Pages come from a separate render after the loop, outside the timing.
    state.counters["pages"] = double(doc.render().size());
}
BENCHMARK(renderNoteToPdf)->Arg(50)->Unit(benchmark::kMillisecond);

// Lays the note out without writing a file, so set beside renderNoteToPdf it shows the cost of the
// PDF output.
void layoutOnly(benchmark::State &state)
{
    const ReportDocument doc = noteWithLines(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.render());
}
BENCHMARK(layoutOnly)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is already set, so the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
