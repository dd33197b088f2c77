#pragma once

#include "report/template/ReportItem.h"

#include <QList>
#include <QString>

// A horizontal strip of the page; where and how often it prints depends on its type.
struct ReportBand
{
    enum class Type {
        ReportTitle, // once, at the top of the first page
        PageHeader,  // at the top of every page (below the title on the first)
        MasterData,  // once per row of its data set, continued over pages
        Summary,     // once, after the last master row
        PageFooter,  // at the bottom of every page
    };

    Type type = Type::MasterData;
    QString name;
    double height = 10; // millimetres
    QString dataSet;    // master data only: the name of the data set it walks
    QList<ReportItem> items;

    bool operator==(const ReportBand &other) const = default;
};
