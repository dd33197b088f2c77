/*
 * Imports a customer's order sheet into that customer's working lines on the entry page.
 * chooseAndRun stops with a warning when the customer has no name. Otherwise it gets a path from
 * m_chooseFile, which is a file dialog unless a test replaced it. run then hands the path to
 * SheetImportRun with a factory that builds an OrderSheetImport for that customer. When the run
 * reports back, the constructor's handler shows the success or failure box and re-emits
 * finished(ok), so the page reloads its lines either way.
 */
#include "ui/delivery/EntryOrderImport.h"

#include "core/app/AppContext.h"
#include "core/delivery/OrderSheetImport.h"
#include "ui/widgets/MessageBoxes.h"
#include "ui/widgets/SheetImportRun.h"

#include <QFileDialog>

EntryOrderImport::EntryOrderImport(AppContext *context, QProgressBar *progress, QWidget *messageParent)
    : QObject(messageParent), m_context(context), m_messageParent(messageParent)
{
    // The run drives the progress bar and is owned by this object.
    m_run = new SheetImportRun(progress, this);
    m_chooseFile = [this] {
        return QFileDialog::getOpenFileName(m_messageParent, QString(), QString(),
                                            QStringLiteral("*.xls (*.xls *.XLS *.xlsx *.csv)"));
    };
    // detail always goes to the log on failure, but the box only appends shownDetail, and only
    // when it is not empty.
    connect(m_run, &SheetImportRun::finished, this, [this](bool ok, const QString &detail, const QString &shownDetail) {
        if (ok) {
            MessageBoxes::information(m_messageParent, OrderSheetImport::successMessage(), QStringLiteral("操作提示"));
        } else {
            qInfo("order import failed: %s", qUtf8Printable(detail));
            const QString failure = SheetImport::failureMessage();
            // For example, an empty shownDetail shows just the failure text; otherwise the box
            // shows the failure text, a blank line, then shownDetail.
            MessageBoxes::critical(m_messageParent, shownDetail.isEmpty() ? failure : failure + QStringLiteral("\n\n") + shownDetail,
                                   QStringLiteral("错误提示"));
        }
        emit finished(ok);
    });
}

bool EntryOrderImport::isRunning() const
{
    return m_run->isRunning();
}

void EntryOrderImport::chooseAndRun(const WorkingLines::Owner &customer)
{
    if (customer.name.isEmpty()) {
        MessageBoxes::warning(m_messageParent, QStringLiteral("请先在左边的客户栏选择客户，再导入客户订单。"));
        return;
    }
    const QString path = m_chooseFile();
    if (path.isEmpty()) {
        emit finished(false); // the lines are shown afresh, as after an import
        return;
    }
    run(path, customer);
}

void EntryOrderImport::run(const QString &path, const WorkingLines::Owner &customer)
{
    // The database handle and the customer are captured by value, so the factory does not read the
    // context or the caller's customer again when the run calls it.
    const QSqlDatabase db = m_context->db();
    m_run->start(path, [db, customer](SheetTable &&table) {
        return std::make_unique<OrderSheetImport>(db, std::move(table), customer);
    });
}
