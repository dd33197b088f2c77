#pragma once

#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A new .xlsx file written with libxlsxwriter, row by row (rows must come in ascending order,
// which keeps memory flat for big lists). Rows and columns count from 1, as the screens name cells.
class XlsxWriter
{
public:
    explicit XlsxWriter(const QString &path, const QString &sheetName = QStringLiteral("Sheet1"));
    ~XlsxWriter();

    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    void writeText(int row, int column, const QString &text);
    void writeNumber(int row, int column, double value);
    void setColumnWidth(int column, double characters);
    // Writes the file; throws CoreError when it cannot be saved.
    void close();

private:
    void check(int error, const char *what);

    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_textFormat = nullptr;
    QString m_path;
};
