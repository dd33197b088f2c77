#pragma once

#include "report/template/PageSetup.h"
#include "report/template/ReportBand.h"

#include <QList>
#include <QString>

// A printed layout: page setup and bands with their items. No scripts, only data.
struct ReportTemplate
{
    static constexpr int currentVersion = 1;

    QString title;
    PageSetup page;
    QList<ReportBand> bands;

    bool operator==(const ReportTemplate &other) const = default;

    // The first item of that name in band order, or nullptr.
    ReportItem *findItem(const QString &name);
    const ReportItem *findItem(const QString &name) const;
    QStringList itemNames() const;
};
