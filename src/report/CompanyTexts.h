#pragma once

class ReportDocument;
class SettingsRow;

// Fills the firm's items of a template from the settings row, as the delivery-note print does
// from the entry page: gsmc, ywmc, gsdz, dhcz, cz, wz, yx, sj, lxr, qq and the logo gsbz
// (shown only when 是否打印标志 is on). Items the template lacks are skipped.
namespace CompanyTexts {

void fill(ReportDocument &document, const SettingsRow &settings);

} // namespace CompanyTexts
