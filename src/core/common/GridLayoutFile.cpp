/*
 * Reads and writes grid layouts in an INI file through QSettings and finds a section by name
 * whatever its case. load accepts a section only when every column reads cleanly, so a half-broken
 * layout is dropped as a whole rather than partly applied. save rewrites the section from a
 * GridLayout without checking it.
 */
#include "core/common/GridLayoutFile.h"

#include <QFileInfo>
#include <QSet>
#include <QSettings>

namespace GridLayoutFile {

namespace {

const QString fieldsKey = QStringLiteral("Fields");
const QString widthsKey = QStringLiteral("Widths");
const QString visibleKey = QStringLiteral("Visible");
const QString sortFieldKey = QStringLiteral("SortField");
const QString sortOrderKey = QStringLiteral("SortOrder");
constexpr int maximumWidth = 10000;

// Searches top-level groups only; more than one may match when the file holds the section in
// several cases.
QStringList groupsNamed(QSettings &settings, const QString &section)
{
    QStringList matches;
    for (const QString &group : settings.childGroups()) {
        if (group.compare(section, Qt::CaseInsensitive) == 0)
            matches << group;
    }
    return matches;
}

} // namespace

std::optional<GridLayout> load(const QString &iniPath, const QString &section)
{
    if (!QFileInfo::exists(iniPath))
        return std::nullopt;
    QSettings settings(iniPath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    const QStringList groups = groupsNamed(settings, section);
    if (groups.isEmpty())
        return std::nullopt;
    // An exact spelling wins over another case.
    settings.beginGroup(groups.contains(section) ? section : groups.first());
    const QStringList fields = settings.value(fieldsKey).toStringList();
    const QStringList widths = settings.value(widthsKey).toStringList();
    const QStringList visible = settings.value(visibleKey).toStringList();
    // The three lists run in parallel with one entry per column, so a size mismatch means the
    // columns cannot be paired.
    if (fields.isEmpty() || widths.size() != fields.size() || visible.size() != fields.size())
        return std::nullopt;

    GridLayout layout;
    QSet<QString> seen;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        bool numeric = false;
        const int width = widths.at(i).toInt(&numeric);
        const QString shown = visible.at(i);
        // Any bad column rejects the whole layout: an empty or repeated field, a width that is not
        // a number or lies outside 0–10000, or a visibility other than "1" or "0".
        if (fields.at(i).isEmpty() || seen.contains(fields.at(i)) || !numeric || width < 0 || width > maximumWidth
            || (shown != u"1" && shown != u"0"))
            return std::nullopt;
        seen.insert(fields.at(i));
        layout.columns.append({fields.at(i), width, shown == u"1"});
    }
    layout.sortField = settings.value(sortFieldKey).toString();
    // A sort field that names no column is dropped, which leaves the grid unsorted; any order text
    // other than "desc" reads as ascending.
    if (!layout.sortField.isEmpty() && !seen.contains(layout.sortField))
        layout.sortField.clear();
    layout.sortDescending = settings.value(sortOrderKey).toString() == u"desc";
    return layout;
}

bool save(const QString &iniPath, const QString &section, const GridLayout &layout)
{
    QSettings settings(iniPath, QSettings::IniFormat);
    // Removing every case variant first leaves exactly one spelling of the section after saving.
    for (const QString &group : groupsNamed(settings, section))
        settings.remove(group);
    QStringList fields, widths, visible;
    for (const GridLayout::Column &column : layout.columns) {
        fields << column.field;
        widths << QString::number(column.width);
        visible << (column.visible ? QStringLiteral("1") : QStringLiteral("0"));
    }
    settings.beginGroup(section);
    settings.setValue(fieldsKey, fields);
    settings.setValue(widthsKey, widths);
    settings.setValue(visibleKey, visible);
    settings.setValue(sortFieldKey, layout.sortField);
    settings.setValue(sortOrderKey, layout.sortDescending ? QStringLiteral("desc") : QStringLiteral("asc"));
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace GridLayoutFile
