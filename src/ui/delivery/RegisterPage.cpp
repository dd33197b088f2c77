#include "ui/delivery/RegisterPage.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/GridLayoutFile.h"
#include "core/db/Sql.h"
#include "core/delivery/NoteLinesModel.h"
#include "core/delivery/NoteListModel.h"
#include "core/delivery/NoteStatus.h"
#include "core/delivery/Register.h"
#include "core/delivery/RegisterQuery.h"
#include "print/ReportPrinter.h"
#include "report/NoteReport.h"
#include "report/ReportDocument.h"
#include "ui/delivery/NotePreviewDialog.h"
#include "ui/delivery/PclForm.h"
#include "core/common/SettingsRow.h"
#include "ui/report/SprnForm.h"
#include "ui/delivery/ShdxgForm.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBoxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct ColumnSpec
{
    const char *field;
    const char *title; // empty: the field name
};

// The header grid's columns in order; 选择 stays hidden.
const QList<ColumnSpec> noteColumns = {
    {"日期", "日期(中文)"}, {"日期2", "日期"}, {"送货单号", ""}, {"客户名称", ""}, {"状态", ""},
    {"上欠金额", ""}, {"总金额", "本次发货"}, {"本次收款", ""}, {"累计欠款", ""}, {"签回人员", ""},
    {"签回时间", ""}, {"送货车牌", ""}, {"送货地址", ""}, {"收款方式", ""}, {"发货方式", ""},
    {"联系电话", ""}, {"开票方式", ""}, {"业务员", ""}, {"录入人员", "开单人员"}, {"录入时间", "开单时间"},
    {"客户编号", ""}, {"订单号码", ""}, {"备注", ""}};

const QList<ColumnSpec> lineColumns = {
    {"商品编号", "产品编号/条码"}, {"名称", "产品名称"}, {"规格型号", ""}, {"颜色", ""}, {"单位", ""},
    {"数量", ""}, {"售价", "单价"}, {"折扣", "折扣(%)"}, {"金额", ""}, {"备注", ""}, {"产地", ""},
    {"类别", ""}, {"散数", ""}, {"其它1", ""}, {"其它2", ""}, {"其它3", ""}, {"税率", "税率(%)"},
    {"含税单价", ""}, {"税额", ""}, {"采购单号", ""}, {"长", ""}, {"宽", ""}, {"高", ""}, {"参数1", ""},
    {"参数2", ""}, {"平方价", ""}, {"面积", ""}};

void applyColumns(DataGrid *grid, const QList<ColumnSpec> &columns)
{
    QStringList shown;
    for (const ColumnSpec &spec : columns) {
        const QString field = QString::fromUtf8(spec.field);
        shown << field;
        if (*spec.title)
            grid->setColumnTitle(field, QString::fromUtf8(spec.title));
    }
    for (const QString &field : grid->fieldNames())
        grid->setColumnVisible(field, shown.contains(field));
    // Put the shown columns in the order given.
    QHeaderView *header = grid->view()->horizontalHeader();
    for (int i = 0; i < shown.size(); ++i) {
        const int logical = grid->column(shown.at(i));
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), i);
    }
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

RegisterPage::RegisterPage(AppContext *context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet7"));
    setWindowTitle(QStringLiteral("送货单记录"));
    m_notes = new NoteListModel(context->db(), this);
    m_notes->setHeaderEditing(true);
    m_lines = new NoteLinesModel(context->db(), StoredLineArithmetic::Rules::Register, this);
    connect(m_notes, &NoteListModel::editFailed, this, [this](const QString &message) {
        MessageBoxes::warning(this, message);
    });

    auto *toolBar = new QToolBar(this);
    const auto button = [&](const char *name, const QString &text, auto slot) {
        auto *tool = new QToolButton(toolBar);
        tool->setObjectName(QLatin1String(name));
        tool->setText(text);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolBar->addWidget(tool);
        connect(tool, &QToolButton::clicked, this, slot);
        return tool;
    };
    button("fz", QStringLiteral("复制送货单"), &RegisterPage::copyCurrentNote);
    button("RzToolButton2", QStringLiteral("打印记录"), &RegisterPage::printCurrentNote);
    button("RzToolButton3", QStringLiteral("批量处理"), &RegisterPage::openBatch);
    button("RzToolButton1", QStringLiteral("修改送货单"), &RegisterPage::openAmendment);
    m_xzjl = button("xzjl", QStringLiteral("全选"), &RegisterPage::toggleSelectAll);

    auto *panel = new QGroupBox(QStringLiteral("送货单记录查询"), this);
    buildQueryPanel(panel);
    buildGrids();
    buildMenus();

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_shdgrid);
    splitter->addWidget(m_cpgrid);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto *body = new QHBoxLayout;
    body->addWidget(panel);
    body->addWidget(splitter, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(toolBar);
    layout->addLayout(body, 1);

    // The customer chosen in the tree is the entry page's customer and lists its notes here.
    connect(context, &AppContext::customerSelected, this, [this](const QVariant &psid) {
        const QString name = Sql::scalar(m_context->db(), QStringLiteral("SELECT 客户名称 FROM cust WHERE psid = :id"),
                                         {{":id", psid}}).toString();
        setEntryCustomer(name);
        showCustomer(name);
    });
    connect(context, &AppContext::notesChanged, this, [this] {
        if (isVisible())
            reload();
    });

    const QString ini = context->filePath(GridLayoutFile::fileName());
    m_shdgrid->restoreLayout(ini, QStringLiteral("shd"));
    m_cpgrid->restoreLayout(ini, QStringLiteral("cp"));
    fillLookups();
}

void RegisterPage::buildQueryPanel(QWidget *panel)
{
    auto *form = new QFormLayout(panel);
    m_locedit = lineEdit("locedit", panel);
    form->addRow(QStringLiteral("智能查询"), m_locedit);

    m_khedit = new QComboBox(panel);
    m_khedit->setObjectName(QStringLiteral("khedit"));
    m_khedit->setEditable(true);
    m_khedit->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("客户名称"), m_khedit);

    // An edit with its look-up list; picking an entry copies its text into the edit. Labels the
    // firm may rename (界面设置) carry the name the captions address.
    const auto withLookup = [&](const char *editName, const char *listName, const QString &text, QLineEdit *&edit,
                                const char *labelName = "") {
        edit = lineEdit(editName, panel);
        auto *list = new QComboBox(panel);
        list->setObjectName(QLatin1String(listName));
        list->setMaximumWidth(24);
        connect(list, &QComboBox::activated, this, [edit, list](int index) { edit->setText(list->itemText(index)); });
        m_lookups.insert(QLatin1String(listName), list);
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(list);
        auto *label = new QLabel(text, panel);
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(edit);
        form->addRow(label, row);
    };
    withLookup("ztedit", "szt", QStringLiteral("状态"), m_ztedit);
    withLookup("cpedit", "scp", QStringLiteral("车牌"), m_cpedit, "cp");
    withLookup("kdedit", "skd", QStringLiteral("开单人"), m_kdedit);
    withLookup("ywedit", "syw", QStringLiteral("业务员"), m_ywedit, "slywy");
    withLookup("skedit", "skloc", QStringLiteral("收款方式"), m_skedit, "sskfs");
    withLookup("qhedit", "sqh", QStringLiteral("签回人"), m_qhedit);

    const auto dateRow = [&](const char *editName, const char *pickerName, const QString &label, QLineEdit *&edit,
                             QDateEdit *&picker, const QDate &date) {
        edit = lineEdit(editName, panel);
        picker = new QDateEdit(date, panel);
        picker->setObjectName(QLatin1String(pickerName));
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        connect(picker, &QDateEdit::dateChanged, this,
                [edit](const QDate &picked) { edit->setText(picked.toString(Qt::ISODate)); });
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(picker);
        form->addRow(label, row);
    };
    dateRow("rqedit", "sfd", QStringLiteral("日期从"), m_rqedit, m_sfd, QDate::currentDate().addDays(-30));
    dateRow("TqEdit", "std", QStringLiteral("日期到"), m_tqedit, m_std, QDate::currentDate());
    connect(m_rqedit, &QLineEdit::returnPressed, m_tqedit, qOverload<>(&QWidget::setFocus));

    m_sploc = lineEdit("sploc", panel);
    form->addRow(QStringLiteral("查找送货单产品："), m_sploc);

    for (QLineEdit *edit : {m_locedit, m_ztedit, m_cpedit, m_kdedit, m_ywedit, m_skedit, m_qhedit, m_rqedit, m_tqedit})
        connect(edit, &QLineEdit::textChanged, this, &RegisterPage::runFilter);
    connect(m_khedit, &QComboBox::currentTextChanged, this, &RegisterPage::runFilter);
    connect(m_sploc, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_notes->setQuery(RegisterQuery::productSearch(text, m_context->db()));
        currentNoteChanged();
        updateFooter();
    });
}

void RegisterPage::buildGrids()
{
    m_notes->setQuery(RegisterQuery::latest());
    m_shdgrid = new DataGrid(this);
    m_shdgrid->setObjectName(QStringLiteral("shdgrid"));
    m_shdgrid->setToolTip(QStringLiteral("按 每栏标题 可以排序"));
    m_shdgrid->setSourceModel(m_notes);
    applyColumns(m_shdgrid, noteColumns);
    m_shdgrid->setFooterText(QStringLiteral("状态"), QStringLiteral("合计："));
    m_shdgrid->setRowBackground([this](int row) {
        const QColor colour = NoteStatus::colour(m_notes->value(row, QStringLiteral("状态")).toString());
        return colour.isValid() ? QBrush(colour) : QBrush();
    });
    connect(m_shdgrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RegisterPage::currentNoteChanged);

    m_lines->load(QString());
    m_cpgrid = new DataGrid(this);
    m_cpgrid->setObjectName(QStringLiteral("cpgrid"));
    m_cpgrid->setSourceModel(m_lines);
    applyColumns(m_cpgrid, lineColumns);
    m_cpgrid->setFooterText(QStringLiteral("单位"), QStringLiteral("合计："));
    m_cpgrid->setFooterSum(QStringLiteral("数量"));
    m_cpgrid->setFooterSum(QStringLiteral("金额"));
    m_cpgrid->setReadOnly(true);
    updateFooter();
}

void RegisterPage::buildMenus()
{
    auto *statusMenu = new QMenu(this);
    statusMenu->setObjectName(QStringLiteral("editztMENU"));
    const QList<QPair<QString, QString>> items = {
        {QStringLiteral("未打印 &W"), NoteStatus::unprinted}, {QStringLiteral("已打印 &Y"), NoteStatus::printed},
        {QStringLiteral("已签回 &Q"), NoteStatus::signedBack}, {QStringLiteral("已收款 &S"), NoteStatus::paid},
        {QStringLiteral("已过账 &G"), NoteStatus::posted},    {QStringLiteral("已作废 &F"), NoteStatus::voided},
        {QStringLiteral("外发单 &E"), NoteStatus::outsourced}};
    for (const auto &[text, status] : items)
        statusMenu->addAction(text, this, [this, status = status] { setCurrentStatus(status); });
    statusMenu->addAction(QStringLiteral("删除   &D"), this, &RegisterPage::deleteCurrentNote);
    m_shdgrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_shdgrid->view(), &QWidget::customContextMenuRequested, this,
            [this, statusMenu](const QPoint &pos) { statusMenu->popup(m_shdgrid->view()->viewport()->mapToGlobal(pos)); });

    auto *lineMenu = new QMenu(this);
    lineMenu->setObjectName(QStringLiteral("mxxgpop"));
    lineMenu->addAction(QStringLiteral("增加"), this, &RegisterPage::addLine);
    lineMenu->addAction(QStringLiteral("修改"), this, &RegisterPage::editLine);
    lineMenu->addAction(QStringLiteral("删除"), this, &RegisterPage::deleteLine);
    lineMenu->addSeparator();
    lineMenu->addAction(QStringLiteral("保存"), this, &RegisterPage::saveLines);
    m_cpgrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_cpgrid->view(), &QWidget::customContextMenuRequested, this,
            [this, lineMenu](const QPoint &pos) { lineMenu->popup(m_cpgrid->view()->viewport()->mapToGlobal(pos)); });
}

void RegisterPage::fillLookups()
{
    const QSqlDatabase db = m_context->db();
    const auto distinct = [&](const QString &column) {
        QStringList values;
        QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT DISTINCT %1 FROM shd WHERE %1 IS NOT NULL ORDER BY %1").arg(column));
        while (query.next())
            values << query.value(0).toString();
        return values;
    };
    const QString customer = m_khedit->currentText();
    const QSignalBlocker blocker(m_khedit);
    m_khedit->clear();
    m_khedit->addItem(QString());
    m_khedit->addItems(distinct(QStringLiteral("客户名称")));
    m_khedit->setCurrentText(customer);
    const QList<QPair<QString, QString>> lists = {
        {QStringLiteral("szt"), QStringLiteral("状态")},     {QStringLiteral("scp"), QStringLiteral("送货车牌")},
        {QStringLiteral("skd"), QStringLiteral("开单人员")}, {QStringLiteral("syw"), QStringLiteral("业务员")},
        {QStringLiteral("skloc"), QStringLiteral("收款方式")}, {QStringLiteral("sqh"), QStringLiteral("签回人员")}};
    for (const auto &[name, column] : lists) {
        QComboBox *list = m_lookups.value(name);
        list->clear();
        list->addItems(distinct(column));
    }
}

RegisterFilter RegisterPage::filter() const
{
    RegisterFilter f;
    f.freeText = m_locedit->text();
    f.customer = m_khedit->currentText();
    f.status = m_ztedit->text();
    f.vehicle = m_cpedit->text();
    f.signer = m_qhedit->text();
    f.maker = m_kdedit->text();
    f.salesman = m_ywedit->text();
    f.payment = m_skedit->text();
    f.dateFrom = m_rqedit->text();
    f.dateTo = m_tqedit->text();
    return f;
}

void RegisterPage::runFilter()
{
    m_notes->setQuery(RegisterQuery::filter(filter(), m_context->db()));
    currentNoteChanged();
    // The sums need a pass over every matching note: after the first rows are shown.
    QTimer::singleShot(0, this, &RegisterPage::updateFooter);
}

void RegisterPage::showCustomer(const QString &customerName, bool partialName)
{
    m_notes->setQuery(RegisterQuery::customerNotes(customerName, partialName));
    currentNoteChanged();
    QTimer::singleShot(0, this, &RegisterPage::updateFooter);
}

void RegisterPage::reload()
{
    const qint64 psid = currentPsid();
    m_notes->refresh();
    const int row = m_notes->rowOf(psid);
    if (row >= 0)
        m_shdgrid->setCurrentSourceRow(row);
    currentNoteChanged();
    updateFooter();
}

void RegisterPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reload();
}

void RegisterPage::updateFooter()
{
    const RegisterQuery::Totals totals = RegisterQuery::totals(m_context->db(), m_notes->query());
    m_shdgrid->setFooterText(QStringLiteral("总金额"), QString::number(totals.delivered, 'f', 2));
    m_shdgrid->setFooterText(QStringLiteral("本次收款"), QString::number(totals.received, 'f', 2));
}

qint64 RegisterPage::currentPsid() const
{
    const int row = m_shdgrid->currentSourceRow();
    return row >= 0 ? m_notes->psid(row) : 0;
}

QString RegisterPage::userName() const
{
    // The user's own row name is what a signed-back note is stamped with.
    const QVariant name = Sql::scalar(m_context->db(), QStringLiteral("SELECT 用户 FROM usertable WHERE id = :id"),
                                      {{":id", m_context->userId()}});
    return name.isNull() ? m_context->loginName() : name.toString();
}

void RegisterPage::currentNoteChanged()
{
    // A new list starts on its first note, whose lines show below.
    if (m_shdgrid->currentSourceRow() < 0 && m_notes->rowCount() > 0) {
        m_shdgrid->setCurrentSourceRow(m_shdgrid->proxy()->mapToSource(m_shdgrid->proxy()->index(0, 0)).row());
        return;
    }
    const int row = m_shdgrid->currentSourceRow();
    m_lines->setEditable(false);
    m_cpgrid->setReadOnly(true);
    m_lines->load(row >= 0 ? m_notes->value(row, QStringLiteral("送货单号")).toString() : QString());
}

void RegisterPage::setCurrentStatus(const QString &status)
{
    const qint64 psid = currentPsid();
    if (psid == 0)
        return;
    try {
        Register(m_context->db()).setStatus(psid, status, m_context->userRight(), userName());
        m_context->log(QStringLiteral("送货单记录-") + status);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return;
    }
    reload();
    emit m_context->notesChanged();
}

void RegisterPage::deleteCurrentNote()
{
    const qint64 psid = currentPsid();
    if (psid == 0)
        return;
    Register notesRegister(m_context->db());
    try {
        if (notesRegister.note(psid).status != NoteStatus::unprinted)
            throw CoreError(QStringLiteral("请改为未打印状态，才能删除送货单!"));
        if (!MessageBoxes::question(this, QStringLiteral("您是否真的要删除这笔送货单记录吗?"), QStringLiteral("提示信息")))
            return;
        notesRegister.deleteNote(psid);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return;
    }
    reload();
    emit m_context->notesChanged();
}

void RegisterPage::toggleSelectAll()
{
    Register notesRegister(m_context->db());
    try {
        if (m_xzjl->text() == QStringLiteral("全选")) {
            m_xzjl->setText(QStringLiteral("反选"));
            notesRegister.markAll(filter());
        } else {
            m_xzjl->setText(QStringLiteral("全选"));
            notesRegister.clearMarks();
        }
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }
    reload();
}

void RegisterPage::copyCurrentNote()
{
    const qint64 psid = currentPsid();
    if (psid == 0)
        return;
    if (!MessageBoxes::question(this, QStringLiteral("您是否确定要复制当前送货单记录吗?")))
        return;
    const QString customer = m_entryCustomerSource ? m_entryCustomerSource() : m_entryCustomer;
    try {
        Register(m_context->db()).copyToWorkingLines(psid, customer);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return;
    }
    emit m_context->linesChanged();
    emit workingLinesCopied(customer);
    MessageBoxes::information(this, QStringLiteral("送货单记录已复制"));
}

void RegisterPage::saveLayouts() const
{
    const QString ini = m_context->filePath(GridLayoutFile::fileName());
    m_cpgrid->saveLayout(ini, QStringLiteral("cp"));
    m_shdgrid->saveLayout(ini, QStringLiteral("shd"));
}

void RegisterPage::printCurrentNote()
{
    const qint64 psid = currentPsid();
    if (psid == 0)
        return;
    saveLayouts();
    const QString format = m_notes->value(m_shdgrid->currentSourceRow(), QStringLiteral("格式名称")).toString();
    SprnForm dialog(m_context, this);
    dialog.setPrintMode(QStringLiteral("s"), format);
    connect(&dialog, &SprnForm::printRequested, this, [this, psid, &dialog] {
        const bool direct = SettingsRow::load(m_context->db()).flag(QStringLiteral("直接打印"));
        if (printNote(psid, dialog.formatName(), direct))
            dialog.accept();
    });
    connect(&dialog, &SprnForm::previewRequested, this, [this, psid, &dialog] {
        m_context->log(QStringLiteral("打印送货单-预览"));
        try {
            const NoteReport::Loaded filled =
                NoteReport::stored(m_context->db(), psid, dialog.formatName(), m_context->loginName());
            if (!filled.document) {
                MessageBoxes::warning(&dialog, filled.refusal);
                return;
            }
            NotePreviewDialog preview(*filled.document, this);
            preview.exec();
        } catch (const CoreError &error) {
            MessageBoxes::warning(this, error.userMessage());
        }
    });
    dialog.exec();
    reload();
    emit m_context->notesChanged();
}

bool RegisterPage::printNote(qint64 psid, const QString &formatName, bool direct)
{
    m_context->log(QStringLiteral("打印送货单-打印"));
    try {
        // Printed straight to the printer, a note is posted exactly when its print goes out.
        NoteReport::Output output;
        if (direct)
            output = ReportPrinter::toDefaultPrinter;
        const NoteReport::Loaded printed =
            NoteReport::reprint(m_context->db(), psid, formatName, m_context->loginName(), output);
        if (!printed.document) {
            // Nothing was posted; the format window stays open for another choice.
            MessageBoxes::warning(this, printed.refusal);
            return false;
        }
        if (!direct) {
            NotePreviewDialog preview(*printed.document, this);
            preview.exec();
        }
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return false;
    }
    return true;
}

void RegisterPage::openAmendment()
{
    const qint64 psid = currentPsid();
    if (psid == 0)
        return;
    ShdxgForm form(m_context, psid, this);
    form.exec();
    fillLookups();
    reload();
}

void RegisterPage::openBatch()
{
    PclForm form(m_context, this);
    form.exec();
    reload();
}

void RegisterPage::addLine()
{
    const qint64 psid = currentPsid();
    if (psid == 0)
        return;
    Register notesRegister(m_context->db());
    const QString refusal = notesRegister.lineRefusal(psid, Register::LineAction::Add);
    if (!refusal.isEmpty()) {
        m_cpgrid->setReadOnly(true);
        MessageBoxes::warning(this, refusal);
        return;
    }
    m_lines->setEditable(true);
    m_cpgrid->setReadOnly(false);
    const int row = m_lines->appendLine(notesRegister.newLine(psid));
    m_cpgrid->setCurrentSourceRow(row, QStringLiteral("商品编号"));
}

void RegisterPage::editLine()
{
    const qint64 psid = currentPsid();
    if (psid == 0)
        return;
    const QString refusal = Register(m_context->db()).lineRefusal(psid, Register::LineAction::Edit);
    if (!refusal.isEmpty()) {
        m_cpgrid->setReadOnly(true);
        MessageBoxes::warning(this, refusal);
        return;
    }
    m_lines->setEditable(true);
    m_cpgrid->setReadOnly(false);
}

void RegisterPage::deleteLine()
{
    const qint64 psid = currentPsid();
    const int row = m_cpgrid->currentSourceRow();
    if (psid == 0 || row < 0)
        return;
    Register notesRegister(m_context->db());
    const QString refusal = notesRegister.lineRefusal(psid, Register::LineAction::Delete);
    if (!refusal.isEmpty()) {
        m_cpgrid->setReadOnly(true);
        MessageBoxes::warning(this, refusal);
        return;
    }
    if (!MessageBoxes::question(this, QStringLiteral("您真的要删除这个商品吗?")))
        return;
    try {
        if (!m_lines->spid(row).isNull())
            notesRegister.deleteLine(psid, m_lines->spid(row).toLongLong());
        m_lines->dropRow(row);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }
}

void RegisterPage::saveLines()
{
    const qint64 psid = currentPsid();
    if (psid == 0)
        return;
    try {
        Register(m_context->db()).saveLines(psid, m_lines->changedLines());
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return;
    }
    reload();
}
