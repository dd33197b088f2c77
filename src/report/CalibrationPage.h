#pragma once

#include "report/render/RenderedPage.h"
#include "report/template/ReportTemplate.h"

// "打印校准页": a ruler grid on the format's own paper, printed with the format's printer and current
// offset, from which the clerk reads how far the printer feeds off and corrects the offset.
namespace CalibrationPage {

// Along the top and left edges: a tick every millimetre, numbered every 5 from the paper's corner.
// Where the paper's edge cuts the scale says the correction: the edge on tick a (the start cut off)
// means the print sits a mm too far left or up; the 0 tick d mm inside the paper means d mm too far
// right or down.
RenderedPage render(const ReportTemplate &format, const QString &formatName);

} // namespace CalibrationPage
