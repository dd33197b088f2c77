/*
 * Sets up a DataGrid over the note list model. Only the fields in noteColumns are shown, in that
 * order, some under other titles, and each row takes the colour of its 状态. The helpers translate
 * between the grid's current row and a note's psid, fill the footer with the query totals and make
 * the first shown note current when a list has none.
 */
#include "ui/delivery/RegisterNoteGrid.h"

#include "core/common/MoneyText.h"
#include "core/delivery/NoteListModel.h"
#include "core/delivery/NoteStatus.h"

#include <QSortFilterProxyModel>

namespace {

struct ColumnTitle
{
    const char *field;
    const char *title; // empty: the field name
};

// The columns in their order; 选择 and the rest of shd stay hidden.
const ColumnTitle noteColumns[] = {
    {"日期", "日期(中文)"}, {"日期2", "日期"}, {"送货单号", ""}, {"客户名称", ""}, {"状态", ""},
    {"上欠金额", ""}, {"总金额", "本次发货"}, {"本次收款", ""}, {"累计欠款", ""}, {"签回人员", ""},
    {"签回时间", ""}, {"送货车牌", ""}, {"送货地址", ""}, {"收款方式", ""}, {"发货方式", ""},
    {"联系电话", ""}, {"开票方式", ""}, {"业务员", ""}, {"录入人员", "开单人员"}, {"录入时间", "开单时间"},
    {"客户编号", ""}, {"订单号码", ""}, {"备注", ""}};

} // namespace

RegisterNoteGrid::RegisterNoteGrid(NoteListModel *notes, QWidget *parent)
    : DataGrid(parent), m_notes(notes)
{
    setObjectName(QStringLiteral("shdgrid"));
    setToolTip(QStringLiteral("按 每栏标题 可以排序"));
    setSourceModel(notes);
    QStringList shown;
    for (const ColumnTitle &column : noteColumns) {
        const QString field = QString::fromUtf8(column.field);
        shown << field;
        // An empty title keeps the field name as header, as for 送货单号.
        if (*column.title)
            setColumnTitle(field, QString::fromUtf8(column.title));
    }
    showOnlyColumns(shown);
    setFooterText(QStringLiteral("状态"), QStringLiteral("合计："));
    setRowBackground([notes](int row) {
        // A status without a colour gives an invalid QColor, and the empty brush leaves the row on
        // its default background.
        const QColor colour = NoteStatus::colour(notes->value(row, QStringLiteral("状态")).toString());
        return colour.isValid() ? QBrush(colour) : QBrush();
    });
}

qint64 RegisterNoteGrid::currentPsid() const
{
    const int row = currentSourceRow();
    // Callers treat psid 0 as no note.
    return row >= 0 ? m_notes->psid(row) : 0;
}

QVariant RegisterNoteGrid::currentValue(const QString &field) const
{
    const int row = currentSourceRow();
    // With no current row the value is invalid, and its string is empty.
    return row >= 0 ? m_notes->value(row, field) : QVariant();
}

bool RegisterNoteGrid::selectPsid(qint64 psid)
{
    const int row = m_notes->rowOf(psid);
    if (row < 0)
        return false;
    setCurrentSourceRow(row);
    return true;
}

bool RegisterNoteGrid::selectFirstWhenNone()
{
    if (currentSourceRow() >= 0 || m_notes->rowCount() == 0)
        return false;
    // Row 0 of the proxy is the first row in the current sort order, mapped back to the source.
    // With the list sorted by 日期 descending, that can be source row 5 rather than 0.
    setCurrentSourceRow(proxy()->mapToSource(proxy()->index(0, 0)).row());
    return true;
}

void RegisterNoteGrid::showTotalsPending()
{
    // The "…" stays until showTotals replaces it.
    setFooterText(QStringLiteral("总金额"), QStringLiteral("…"));
    setFooterText(QStringLiteral("本次收款"), QStringLiteral("…"));
}

void RegisterNoteGrid::showTotals(const RegisterQuery::Totals &totals)
{
    // Both amounts are shown with two decimals.
    setFooterText(QStringLiteral("总金额"), MoneyText::twoDecimals(totals.delivered));
    setFooterText(QStringLiteral("本次收款"), MoneyText::twoDecimals(totals.received));
}
