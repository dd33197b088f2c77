#pragma once

#include <QSqlDatabase>
#include <QString>

// The two print options the report-format window sets on the firm's settings row (the row
// SettingsRow reads): print without the preview, and the format that batch printing uses.
namespace PrintOptions {

// "直接打印": a note goes straight to the printer instead of to the preview.
void setDirectPrint(const QSqlDatabase &db, bool on);

// "设为默认打印": the format named here is 默认格式, whether or not such a format exists.
void setDefaultFormat(const QSqlDatabase &db, const QString &formatName);

} // namespace PrintOptions
