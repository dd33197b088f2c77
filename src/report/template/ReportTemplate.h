#pragma once

#include "report/template/PageSetup.h"
#include "report/template/PrintSettings.h"
#include "report/template/ReportBand.h"

#include <QList>
#include <QString>

// A printed layout: page setup and bands with their items. No scripts, only data.
struct ReportTemplate
{
    // Version 2 added the printer settings; a template without them is still written as version 1,
    // so that older programs keep reading it.
    static constexpr int currentVersion = 2;

    QString title;
    PageSetup page;
    PrintSettings print;
    QList<ReportBand> bands;

    bool operator==(const ReportTemplate &other) const = default;

    // The first item of that name in band order, or nullptr.
    ReportItem *findItem(const QString &name);
    const ReportItem *findItem(const QString &name) const;
    QStringList itemNames() const;
};
