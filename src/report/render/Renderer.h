#pragma once

#include "report/data/DataSet.h"
#include "report/render/RenderedPage.h"
#include "report/template/ReportTemplate.h"

#include <QHash>
#include <QList>

// Lays a template out over pages with the named data sets: no painting, no devices.
namespace Renderer {

constexpr int maxPages = 5000;

QList<RenderedPage> render(const ReportTemplate &report, const QHash<QString, DataSet> &dataSets);

} // namespace Renderer
