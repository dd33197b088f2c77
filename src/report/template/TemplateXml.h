#pragma once

#include "report/template/ReportTemplate.h"

#include <QByteArray>
#include <QString>

// Our template file format (see docs/report-templates.md). Reading refuses anything that is
// not ours, is cut short or asks for absurd sizes, with a CoreError fit to show the user.
namespace TemplateXml {

constexpr qsizetype maxBytes = 16 * 1024 * 1024;
constexpr int maxBands = 100;
constexpr int maxItems = 5000;
constexpr int maxTextLength = 20000;

ReportTemplate read(const QByteArray &xml);
QByteArray write(const ReportTemplate &report);

ReportTemplate readFile(const QString &path);
void writeFile(const ReportTemplate &report, const QString &path);

} // namespace TemplateXml
