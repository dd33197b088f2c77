#pragma once

#include "ui/orders/DocumentPage.h"

// "入库单" (cginForm): goods receipts as a document page. Approval posts the receipt to stock.
namespace CginForm {

DocumentPageSetup setup();
DocumentPage *create(AppContext *context, QWidget *parent = nullptr);

} // namespace CginForm
