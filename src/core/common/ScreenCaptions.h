#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The firm's own names from setlm: header field names, line columns (name and shown flag) and
// the ten price-level names. Read once at start-up and held for the run, so changes saved in
// setlm_Form take effect at the next start.
class ScreenCaptions
{
public:
    // A header field: the setlm column, the labels it renames and the built-in names.
    struct HeaderField
    {
        QString column;
        QString entryLabel;          // objectName of the entry page label
        QString registerLabel;       // objectName of the register label ("" none)
        int registerGridColumn = 0;  // 1-based column of the register grid shdgrid (0 none)
        QString builtInLabel;
        QString builtInRegisterLabel;
        QString builtInColumnTitle;
    };

    // A line column of the entry grid hgrid and the register line grid cpgrid.
    struct LineColumn
    {
        QString builtInTitle;
        QString flagColumn;
        QString nameColumn;
        bool shown = true;
        QString name; // "" keeps the built-in title
    };

    static const QList<HeaderField> &headerFields();
    static QStringList lineColumnTitles(); // the thirty built-in titles, in setlm order
    static QStringList lineColumnFlags();  // their flag columns, same order (names: flag + "s")

    static ScreenCaptions load(const QSqlDatabase &db);

    // The firm's name for a header field, or "" when it keeps the built-in names.
    QString headerName(const QString &column) const;
    // The text for a label or title: the firm's name when set, else builtIn.
    QString headerText(const QString &column, const QString &builtIn) const;

    std::optional<LineColumn> lineColumn(const QString &builtInTitle) const;
    const QList<LineColumn> &lineColumns() const { return m_lineColumns; }

    QStringList priceLevelNames() const { return m_priceNames; } // ten entries, empty when unnamed
    QStringList nonEmptyPriceLevelNames() const;
    bool priceLevelShown(int level) const; // level 1..10

private:
    QList<QPair<QString, QString>> m_headerNames;
    QList<LineColumn> m_lineColumns;
    QStringList m_priceNames;
    QList<bool> m_priceShown;
};
