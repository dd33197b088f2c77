// Fills a program folder's database with sample data: a demo set or the benchmark scale.
#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/db/Sql.h"
#include "core/sample/SampleData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

// The exit code is 2 for bad options, 1 for a CoreError and 0 on success, including when nothing
// is added.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fills trfp.mdb of a program folder with sample data."));
    parser.addHelpOption();
    const QCommandLineOption dir(QStringList{"d", "dir"}, "Program folder (created when missing).", "folder");
    const QCommandLineOption scale("scale", "demo (default), bench (200,000 notes) or large (1,000,000 notes over ten years).",
                                   "name", "demo");
    const QCommandLineOption products("products", "Number of products.", "n");
    const QCommandLineOption customers("customers", "Number of customers.", "n");
    const QCommandLineOption notes("notes", "Number of stored delivery notes.", "n");
    const QCommandLineOption force("force", "Add data even when the database already has products.");
    parser.addOptions({dir, scale, products, customers, notes, force});
    parser.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!parser.isSet(dir)) {
        err << "--dir is required\n";
        return 2;
    }
    const QString scaleName = parser.value(scale);
    if (scaleName != QLatin1String("demo") && scaleName != QLatin1String("bench") && scaleName != QLatin1String("large")) {
        err << "--scale is demo, bench or large\n";
        return 2;
    }
    // The preset is chosen first, and then each count given on the command line replaces its own
    // field. For example, --scale bench --notes 5000 keeps the bench product and customer counts
    // but uses 5000 notes. A value that is not a number becomes 0 through toInt.
    SampleData::Scale size = scaleName == QLatin1String("large") ? SampleData::Scale::large()
                             : scaleName == QLatin1String("bench") ? SampleData::Scale::bench()
                                                                   : SampleData::Scale::demo();
    if (parser.isSet(products))
        size.products = parser.value(products).toInt();
    if (parser.isSet(customers))
        size.customers = parser.value(customers).toInt();
    if (parser.isSet(notes))
        size.notes = parser.value(notes).toInt();
    try {
        QSqlDatabase db = Database::open(parser.value(dir));
        // Unless --force is given, any row already in sp stops the program with exit code 0 before
        // anything is generated.
        if (!parser.isSet(force) && Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sp")).toInt() > 0) {
            out << "The database already holds products; nothing added (use --force to add more).\n";
            return 0;
        }
        QElapsedTimer timer;
        timer.start();
        // The callback rewrites the same console line using \r and flushes, so each percentage
        // appears at once.
        SampleData::generate(db, size, 20261213, [&](int percent) {
            out << "\r" << percent << "%" << Qt::flush;
        });
        // The elapsed milliseconds are divided by 1000.0 to give fractional seconds, so 12345 ms
        // prints as 12.345 s.
        out << "\nAdded " << size.products << " products, " << size.customers << " customers, " << size.notes
            << " notes in " << timer.elapsed() / 1000.0 << " s\n";
        // The handle is released before Database::close, so the connection is no longer in use
        // when it is closed.
        db = QSqlDatabase();
        Database::close();
    } catch (const CoreError &e) {
        err << e.userMessage() << "\n";
        return 1;
    }
    return 0;
}
