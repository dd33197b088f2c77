/*
 * Batch-processing dialog that applies one chosen action to marked delivery notes. NoteListModel
 * lists the notes from BatchProcessing::list for the search text, with marking on. Typing
 * refilters the list, and the select-all button marks or unmarks in the database through
 * BatchProcessing. runAction applies the checked choice to the model's pending marks. For the
 * print choice, it first gets a batch printer from NotePrintFlow. After every action the list is
 * reloaded and the context announces that notes changed.
 */
#include "ui/delivery/PclForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/UserAccounts.h"
#include "core/delivery/BatchProcessing.h"
#include "core/delivery/NoteListModel.h"
#include "core/delivery/NoteStatus.h"
#include "ui/delivery/NotePrintFlow.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

PclForm::PclForm(AppContext *context, QWidget *parent)
    : QDialog(parent), m_context(context), m_printFlow(new NotePrintFlow(context, this))
{
    setObjectName(QStringLiteral("pclForm"));
    setWindowTitle(QStringLiteral("批量处理"));
    resize(900, 600);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("LEDIT"));
    m_selectAllButton = new QPushButton(QStringLiteral("全选"), this);
    m_selectAllButton->setObjectName(QStringLiteral("pbtn"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("智能查询："), this));
    top->addWidget(m_searchEdit, 1);
    top->addWidget(m_selectAllButton);

    m_notes = new NoteListModel(context->db(), this);
    m_notes->setMarking(true);
    m_notes->setDesk(context->desk());
    // Starts with an empty search; showEvent reloads with the current text.
    m_notes->setQuery(BatchProcessing::list(QString()));
    m_noteGrid = new DataGrid(this);
    m_noteGrid->setObjectName(QStringLiteral("pclgrid"));
    m_noteGrid->setSourceModel(m_notes);
    m_noteGrid->showOnlyColumns({QStringLiteral("选择"), QStringLiteral("状态"), QStringLiteral("日期"),
                                 QStringLiteral("送货单号"), QStringLiteral("客户名称"), QStringLiteral("收款方式"),
                                 QStringLiteral("发货方式"), QStringLiteral("备注")});
    m_noteGrid->setColumnTitle(QStringLiteral("日期"), QStringLiteral("送货日期"));
    m_noteGrid->setColumnWidth(QStringLiteral("选择"), 40);
    m_noteGrid->setRowBackground([this](int row) {
        const QColor colour = NoteStatus::colour(m_notes->value(row, QStringLiteral("状态")).toString());
        // A status without a colour keeps the default background.
        return colour.isValid() ? QBrush(colour) : QBrush();
    });

    auto *zt = new QGroupBox(QStringLiteral("选择"), this);
    zt->setObjectName(QStringLiteral("zt"));
    auto *choiceGrid = new QGridLayout(zt);
    m_choices = new QButtonGroup(this);
    const QStringList texts = BatchProcessing::choiceTexts();
    // Each radio's id is its index in choiceTexts, laid out five to a row; for example, i = 7 goes
    // to row 1, column 2.
    for (int i = 0; i < texts.size(); ++i) {
        auto *radio = new QRadioButton(texts.at(i), zt);
        m_choices->addButton(radio, i);
        choiceGrid->addWidget(radio, i / 5, i % 5);
    }

    auto *run = new QPushButton(QStringLiteral("确定&P"), this);
    run->setObjectName(QStringLiteral("BitBtn1"));
    auto *close = new QPushButton(QStringLiteral("关闭&X"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_noteGrid, 1);
    layout->addWidget(zt);
    layout->addLayout(buttons);

    connect(m_searchEdit, &QLineEdit::textChanged, this, &PclForm::reloadList);
    connect(m_selectAllButton, &QPushButton::clicked, this, &PclForm::toggleSelectAll);
    connect(run, &QPushButton::clicked, this, &PclForm::runAction);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void PclForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The list is reloaded each time the dialog is shown, so it reflects notes changed elsewhere.
    reloadList();
}

void PclForm::reloadList()
{
    // Unsaved marks are dropped before the query changes.
    m_notes->clearPendingMarks();
    m_notes->setQuery(BatchProcessing::list(m_searchEdit->text()));
}

void PclForm::setNoteOutput(NoteReport::Output output)
{
    m_printFlow->setPrinterOutput(std::move(output));
}

void PclForm::chooseAction(int choice)
{
    // An id with no button leaves the choice as it was.
    if (QAbstractButton *button = m_choices->button(choice))
        button->setChecked(true);
}

void PclForm::toggleSelectAll()
{
    BatchProcessing batch(m_context->db(), m_context->desk());
    try {
        // The button text holds the toggle state. "全选" marks every note matching the search and
        // switches the text to "反选"; the next click clears the marks and switches back.
        if (m_selectAllButton->text() == QStringLiteral("全选")) {
            m_selectAllButton->setText(QStringLiteral("反选"));
            batch.markAll(m_searchEdit->text());
        } else {
            m_selectAllButton->setText(QStringLiteral("全选"));
            batch.clearMarks();
        }
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }
    reloadList();
}

void PclForm::runAction()
{
    const int choice = m_choices->checkedId();
    // No choice is checked, so checkedId is -1 and nothing runs.
    if (choice < 0)
        return;
    const QSqlDatabase db = m_context->db();
    NoteReport::BatchPrinter printer;
    // Only the print choice gets a batch printer; other choices pass a default-constructed
    // printNote.
    if (BatchProcessing::Choice(choice) == BatchProcessing::Choice::Print)
        printer = m_printFlow->batchPrinter();
    try {
        const QString stamp = UserAccounts::stampName(db, m_context->userId(), m_context->loginName());
        const BatchProcessing::Result result = BatchProcessing(db, m_context->desk()).apply(
            BatchProcessing::Choice(choice), m_notes->pendingMarks(), m_context->userRight(), stamp, printer.printNote);
        // Only one message is shown: the action's refusal first, then the printer's refusal; the
        // log line is written only when neither refused.
        if (!result.refusal.isEmpty())
            MessageBoxes::warning(this, result.refusal);
        else if (!printer.refusal.isEmpty())
            MessageBoxes::warning(this, printer.refusal);
        else
            m_context->log(QStringLiteral("批量处理-") + BatchProcessing::choiceTexts().at(choice));
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }
    // The list is reloaded and the change is announced even after a refusal or an error.
    reloadList();
    emit m_context->notesChanged();
}
