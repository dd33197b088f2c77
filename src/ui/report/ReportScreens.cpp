#include "ui/report/ReportScreens.h"

#include "ui/app/MainWindow.h"
#include "ui/report/SprnForm.h"

namespace ReportScreens {

void install(MainWindow *window, AppContext *context)
{
    window->registerDialog(QStringLiteral("SprnForm"), [context](QWidget *parent) -> QDialog * {
        return new SprnForm(context, parent); // design mode: formats of every kind
    });
}

} // namespace ReportScreens
