#include "ui/report/ReportScreens.h"

#include "ui/app/MainWindow.h"
#include "ui/report/SprnForm.h"
#include "ui/report/SummaryPage.h"

#include "core/accounts/SummaryMembers.h"

namespace ReportScreens {

void install(MainWindow *window, AppContext *context)
{
    window->registerDialog(QStringLiteral("SprnForm"), [context](QWidget *parent) -> QDialog * {
        return new SprnForm(context, parent); // design mode: formats of every kind
    });
    // The eight summary tables, one page each, named by their menu text.
    for (const SummaryMember &member : SummaryMember::all()) {
        window->registerPage(MainWindow::summaryScreenName(member.menuText),
                             [context, member](QWidget *parent) -> QWidget * { return new SummaryPage(context, member, parent); });
    }
}

} // namespace ReportScreens
