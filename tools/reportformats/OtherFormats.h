#pragma once

#include "report/template/ReportTemplate.h"

// Sales order, goods receipt, the two customer statements and the barcode label page.
namespace OtherFormats {

ReportTemplate salesOrder();
ReportTemplate goodsReceipt();
ReportTemplate statement(bool wide);
ReportTemplate labels();

} // namespace OtherFormats
