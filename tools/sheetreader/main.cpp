// qinghe-sheetreader: reads one worksheet of a spreadsheet file and writes it to standard output
// in the framed form of SheetFrames. The program runs it for every import, so that a file which
// breaks a parser only ends this process.
#include "core/io/SheetError.h"
#include "core/io/SheetFrames.h"
#include "core/io/parse/SheetReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    SheetLimits limits;
    QString sheet;
    QString path;
    bool keepOrigin = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const QString next = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == QLatin1String("--sheet")) {
            sheet = next;
            ++i;
        } else if (a == QLatin1String("--max-rows")) {
            limits.maxRows = next.toInt();
            ++i;
        } else if (a == QLatin1String("--max-columns")) {
            limits.maxColumns = next.toInt();
            ++i;
        } else if (a == QLatin1String("--max-bytes")) {
            limits.maxFileBytes = next.toLongLong();
            ++i;
        } else if (a == QLatin1String("--keep-origin")) {
            keepOrigin = true;
        } else if (a == QLatin1String("--")) {
            path = next;
            break;
        } else {
            path = a;
        }
    }

    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 2;
    if (path.isEmpty()) {
        SheetFrames::writeError(&out, SheetError::Kind::Unreadable, QStringLiteral("没有文件"));
        return 1;
    }
    try {
        const SheetTable table = SheetReader::readFile(path, sheet, limits, keepOrigin);
        SheetFrames::writeTable(&out, table);
    } catch (const SheetError &e) {
        SheetFrames::writeError(&out, e.kind(), e.userMessage());
        return 1;
    } catch (const std::bad_alloc &) {
        SheetFrames::writeError(&out, SheetError::Kind::TooLarge, QStringLiteral("文件太大"));
        return 1;
    }
    out.flush();
    return 0;
}
