/*
 * Writes an .xlsx file through libxlsxwriter. The constructor creates the workbook, one sheet and
 * a text number format. The write calls turn 1-based rows and columns into the library's 0-based
 * ones. close saves the file and throws if saving fails; the destructor closes a workbook that
 * close has not yet handled.
 */
#include "core/io/XlsxWriter.h"

#include "core/common/CoreError.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <cmath>

XlsxWriter::XlsxWriter(const QString &path, const QString &sheetName)
    : m_path(path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options = {};
    // Constant-memory mode writes each row out once it is done, using the temp directory, which is
    // why rows must come in ascending order.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmp.constData());
    options.use_zip64 = LXW_TRUE;
    m_workbook = workbook_new_opt(file.constData(), &options);
    if (!m_workbook)
        throw CoreError(QStringLiteral("无法创建文件 %1").arg(path));
    m_sheet = workbook_add_worksheet(m_workbook, sheetName.toUtf8().constData());
    // Codes such as 001 or long barcodes stay text when the user edits the sheet later.
    m_textFormat = workbook_add_format(m_workbook);
    format_set_num_format(m_textFormat, "@");
    // The workbook is closed and cleared before throwing, so the destructor does not close it a
    // second time.
    if (!m_sheet || !m_textFormat) {
        workbook_close(m_workbook);
        m_workbook = nullptr;
        throw CoreError(QStringLiteral("无法创建文件 %1").arg(path));
    }
}

XlsxWriter::~XlsxWriter()
{
    if (m_workbook) {
        workbook_close(m_workbook); // an unfinished export still leaves a readable file
        m_workbook = nullptr;
    }
}

void XlsxWriter::writeText(int row, int column, const QString &text)
{
    if (text.isEmpty())
        return;
    // Empty text leaves the cell blank. Other text is cut to 32767 characters and written with the
    // "@" format, so it stays text.
    check(worksheet_write_string(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                 text.left(32767).toUtf8().constData(), m_textFormat),
          "write");
}

void XlsxWriter::writeNumber(int row, int column, double value)
{
    // NaN and infinities leave the cell blank rather than writing a value the sheet cannot hold.
    if (!std::isfinite(value))
        return;
    check(worksheet_write_number(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value, nullptr), "write");
}

void XlsxWriter::setColumnWidth(int column, double characters)
{
    worksheet_set_column(m_sheet, lxw_col_t(column - 1), lxw_col_t(column - 1), characters, nullptr);
}

void XlsxWriter::close()
{
    // The pointer is cleared before closing, so a close that fails and throws is not repeated by
    // the destructor.
    lxw_workbook *workbook = m_workbook;
    m_workbook = nullptr;
    if (workbook && workbook_close(workbook) != LXW_NO_ERROR)
        throw CoreError(QStringLiteral("文件 %1 无法保存").arg(m_path));
}

void XlsxWriter::check(int error, const char *what)
{
    if (error != LXW_NO_ERROR)
        throw CoreError(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}
