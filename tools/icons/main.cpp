// Writes the application icon as PNG files in the hicolor theme's layout: <folder>/<n>x<n>/apps/qinghe.png.
#include "ui/widgets/AppIcons.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // QPixmap rendering needs a QGuiApplication to exist, so it is created before the argument
    // check and before any icon is drawn.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: qinghe-icons FOLDER\n", stderr);
        // Exit code 2 marks a usage error and 1 a write failure.
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = root.filePath(QStringLiteral("%1x%1/apps").arg(size));
        // mkpath also succeeds when the folder already exists, so reruns overwrite the PNGs. The
        // first size that fails stops the loop, and smaller sizes already written stay on disk.
        if (!QDir().mkpath(folder) || !AppIcons::applicationPixmap(size).save(folder + QStringLiteral("/qinghe.png"))) {
            std::fprintf(stderr, "cannot write the %dx%d icon under %s\n", size, size, argv[1]);
            return 1;
        }
    }
    return 0;
}
