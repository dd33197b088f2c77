#pragma once

#include "core/io/SheetExportLayout.h"

#include <QList>
#include <QString>

#include <functional>

class QAbstractItemModel;

// Writes what a grid shows into a new .xlsx: the given columns in the given order, numbers as
// numbers and everything else (codes included) as text.
namespace SheetExport {

struct Column
{
    int modelColumn = 0;
    QString title;
};

// Called now and then with rows written so far; returning false stops the export.
using Progress = std::function<bool(int done, int total)>;

// Returns the number of data rows written, or -1 when the layout writes nothing for an empty list.
int write(const QString &path, const SheetExportLayout &layout, QAbstractItemModel *model,
          const QList<Column> &columns, const Progress &progress = {});

// A new file name in the folder 导出 of the program folder, named after the title and the time.
QString newExportPath(const QString &programFolder, const QString &title);

QString withoutBlanks(const QString &text);

} // namespace SheetExport
