#pragma once

#include "report/data/DataSet.h"
#include "report/template/ReportTemplate.h"

#include <QHash>

// Plausible data for every data set a template reads, so a layout can be previewed
// without a real note: master data sets get several rows, the others one.
namespace SampleData {

QHash<QString, DataSet> forTemplate(const ReportTemplate &report, int masterRows = 8);

// A value that looks right for a field of that name.
QVariant value(const QString &field, int row);

} // namespace SampleData
