#pragma once

#include <QList>
#include <QString>
#include <optional>

// The layout file qvjxc.ini: one section per grid holding, for each column keyed by its field
// name, its place, width and visibility, plus the sorted column and direction.
struct GridLayout
{
    struct Column
    {
        QString field;
        int width = 0;
        bool visible = true;
    };
    QList<Column> columns; // in screen order
    QString sortField;     // empty: not sorted
    bool sortDescending = false;
};

namespace GridLayoutFile {

inline QString fileName() { return QStringLiteral("qvjxc.ini"); }

// The section whose name equals section regardless of case; nothing when the file or the
// section is missing or does not read as a layout.
std::optional<GridLayout> load(const QString &iniPath, const QString &section);

// Replaces the section (and any spelling of it in another case); false when the file cannot be written.
bool save(const QString &iniPath, const QString &section, const GridLayout &layout);

} // namespace GridLayoutFile
