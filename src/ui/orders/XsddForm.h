#pragma once

#include "ui/orders/DocumentPage.h"

// "销售订单": the document screen set up for sales orders (xdm/xdd).
namespace XsddForm {

DocumentPageSetup setup();
DocumentPage *create(AppContext *context, QWidget *parent = nullptr);

} // namespace XsddForm
