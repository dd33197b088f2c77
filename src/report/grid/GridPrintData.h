#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

// What a grid print shows: the visible columns in display order with their titles, the rows as
// displayed, the footer texts, the page headers and the text after the grid.
struct GridPrintData
{
    struct Column
    {
        QString title;
        int width = 80; // screen pixels; scaled down together when the page is narrower
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    QList<Column> columns;
    QList<QStringList> rows;
    QStringList footer; // one text per column, empty for none; no footer row when all are empty
    // "\r" breaks a line; "&[Page]" and "&[Pages]" become the page number and the page count.
    QString headerLeft;
    QString headerCentre;
    QString headerRight;
    QString textAfter;
    bool landscape = false;
};
