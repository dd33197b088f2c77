#pragma once

#include "core/accounts/SummaryQuery.h"

#include <QList>
#include <QString>

// The eight summary screens and every text each one shows, prints, logs and exports.
struct SummaryMember
{
    SummaryQuery::Group group;
    bool byMonth;
    QString menuText;       // statement menu and tree
    QString caption;        // page caption
    QString formName;       // the screen's object name
    QString groupTitle;     // title of the group column
    QString filterLabel;    // label of the filter box khedit
    QString logPath;        // work-log path of its outputs
    QString excelTitle;     // title cell of the Excel export
    QString wpsTitle;       // title cell of the WPS export
    QString exportLabel;    // filter label in the Excel export
    QString wpsExportLabel; // the same in the WPS export
    QString printLabel;     // left text of the print header, before the filter text
    bool formB;             // print footer form B instead of A
    bool printsAtOnce;      // "打印&P" prints at once (no menu)
    QString excelMiddle;    // signature line between the maker and "客户回签: "
    QString wpsMiddle;

    bool isProduct() const { return group == SummaryQuery::Group::Product; }

    static const QList<SummaryMember> &all();
    // By form name; nullptr when there is none.
    static const SummaryMember *byForm(const QString &formName);
};
