/*
 * Searches and lists items over all bands in band order, then item order within each band, so a
 * duplicated name finds its first occurrence.
 */
#include "report/template/ReportTemplate.h"

#include <QStringList>

ReportItem *ReportTemplate::findItem(const QString &name)
{
    for (ReportBand &band : bands) {
        for (ReportItem &item : band.items) {
            if (item.name == name)
                return &item;
        }
    }
    return nullptr;
}

const ReportItem *ReportTemplate::findItem(const QString &name) const
{
    return const_cast<ReportTemplate *>(this)->findItem(name);
}

QStringList ReportTemplate::itemNames() const
{
    QStringList names;
    for (const ReportBand &band : bands) {
        // Empty and duplicate names are listed as they are.
        for (const ReportItem &item : band.items)
            names << item.name;
    }
    return names;
}
