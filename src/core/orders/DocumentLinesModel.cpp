/*
 * Holds the lines of one document in a manual-submit table model. Each instance has its own owner
 * number and a row in the connection's temporary table document_lines_of. setNumber stores the
 * shown number there, and selectStatement reads it back through a subquery. Before each insert or
 * update the hooks clear the generated ID and store every written column as
 * Documents::storedLineValue gives it. setData recomputes 金额 whenever 数量, 单价 or 折扣 is edited.
 * write checks the document's refusal, then submits everything in one transaction. pending and
 * restore carry unsaved edits across a reread.
 */
#include "core/orders/DocumentLinesModel.h"

#include "core/common/CoreError.h"
#include "core/db/Dialect.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/orders/Documents.h"

#include <QSqlError>
#include <QSqlRecord>

const QString DocumentLinesModel::saveFailed = QStringLiteral("数据保存不成功！");

namespace {

// The values a written row stores (a typed product code loses its surrounding spaces).
void storedValues(QSqlRecord &record)
{
    // Only generated columns are converted; columns left out of the statement keep their values.
    for (int column = 0; column < record.count(); ++column) {
        if (record.isGenerated(column))
            record.setValue(column, Documents::storedLineValue(record.fieldName(column), record.value(column)));
    }
}

} // namespace

DocumentLinesModel::DocumentLinesModel(const QSqlDatabase &db, const DocumentTables &tables, QObject *parent)
    : QSqlTableModel(parent, db), m_db(db), m_tables(tables)
{
    // Counts every model made in the process, so each gets a different owner row even when several
    // share one connection.
    static int owners = 0;
    m_owner = ++owners;
    Sql::exec(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS document_lines_of (owner INTEGER PRIMARY KEY, number TEXT)"));
    setTable(Dialect::modelTable(db, tables.lineTable));
    setEditStrategy(OnManualSubmit);
    // The key is the database's to give.
    connect(this, &QSqlTableModel::primeInsert, this, [this](int, QSqlRecord &record) {
        // With ID not generated the insert omits it, and a value set on the new row never reaches
        // the database.
        record.setGenerated(QStringLiteral("ID"), false);
        record.setValue(QStringLiteral("订单号"), m_number);
        record.setGenerated(QStringLiteral("订单号"), true);
    });
    connect(this, &QSqlTableModel::beforeInsert, this, [](QSqlRecord &record) {
        // Cleared again on the written record itself, not only on the primed one.
        record.setGenerated(QStringLiteral("ID"), false);
        storedValues(record);
    });
    connect(this, &QSqlTableModel::beforeUpdate, this, [](int, QSqlRecord &record) { storedValues(record); });
}

QString DocumentLinesModel::selectStatement() const
{
    // The number may be typed by hand: it reaches the statement through the connection's own
    // one-row table, bound, never as SQL text.
    return QStringLiteral("SELECT * FROM %1 WHERE 订单号 = (SELECT number FROM document_lines_of WHERE owner = %2) "
                          "ORDER BY ID")
        .arg(m_tables.lineTable)
        .arg(m_owner);
}

void DocumentLinesModel::setNumber(const QString &number)
{
    m_number = number;
    // Replaces only this model's row, so other models on the connection keep their numbers.
    Sql::exec(m_db, QStringLiteral("DELETE FROM document_lines_of WHERE owner = :o"), {{":o", m_owner}});
    Sql::exec(m_db, QStringLiteral("INSERT INTO document_lines_of (owner, number) VALUES (:o, :no)"),
              {{":o", m_owner}, {":no", number}});
    // Pending edits are dropped before the reread.
    revertAll();
    select();
    // Fetches every line so rowCount covers the whole document, which appendLine, pending and
    // rowOfLine rely on.
    while (canFetchMore())
        fetchMore();
}

int DocumentLinesModel::appendLine()
{
    const int row = rowCount();
    insertRow(row);
    return row;
}

DocumentLinesModel::Pending DocumentLinesModel::pending() const
{
    Pending result;
    // The ID is never reported as a change; it only tells new lines, whose ID is null, from stored
    // ones.
    const int idColumn = fieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < rowCount(); ++row) {
        QVariantMap values;
        for (int column = 0; column < columnCount(); ++column) {
            if (column != idColumn && isDirty(index(row, column)))
                values.insert(record().fieldName(column), data(index(row, column), Qt::EditRole));
        }
        // Rows with no dirty cell are left out entirely.
        if (values.isEmpty())
            continue;
        const QVariant id = data(index(row, idColumn), Qt::EditRole);
        if (id.isNull())
            result.added.append(values);
        else
            result.changed.append({id, values});
    }
    return result;
}

void DocumentLinesModel::restore(const Pending &pending)
{
    // Changed values go first, onto rows found by ID. Lines that the reread no longer holds are
    // dropped, and new lines are appended after them.
    for (const auto &[id, values] : pending.changed) {
        const int row = rowOfLine(id);
        if (row >= 0)
            setValues(row, values);
    }
    for (const QVariantMap &values : pending.added)
        setValues(appendLine(), values);
}

void DocumentLinesModel::setValues(int row, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int column = fieldIndex(it.key());
        // Keys naming no column of the table are ignored.
        if (column >= 0)
            setData(index(row, column), it.value());
    }
}

QVariant DocumentLinesModel::value(int row, const QString &column) const
{
    return record(row).value(column);
}

int DocumentLinesModel::rowOfLine(const QVariant &id) const
{
    for (int row = 0; row < rowCount(); ++row) {
        // A null ID never matches, so a new, unsaved line is never found by ID.
        if (!id.isNull() && value(row, QStringLiteral("ID")) == id)
            return row;
    }
    return -1;
}

Qt::ItemFlags DocumentLinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QSqlTableModel::flags(index);
    // Read-only columns are matched by field name, so the same list works for any document table.
    if (m_readOnly || m_readOnlyColumns.contains(record().fieldName(index.column())))
        f &= ~Qt::ItemIsEditable;
    return f;
}

bool DocumentLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the edit role is refused, so other roles still pass to the base model on a read-only
    // model.
    if (m_readOnly && role == Qt::EditRole)
        return false;
    if (!QSqlTableModel::setData(index, value, role))
        return false;
    const QString column = record().fieldName(index.column());
    if (role == Qt::EditRole
        && (column == QStringLiteral("数量") || column == QStringLiteral("单价") || column == QStringLiteral("折扣"))) {
        const int row = index.row();
        const double amount = Documents::lineAmount(this->value(row, QStringLiteral("数量")), this->value(row, QStringLiteral("单价")),
                                                    this->value(row, QStringLiteral("折扣")));
        // Goes through the base setData, so 金额 is set even when it is a read-only column, and this
        // override does not run again.
        QSqlTableModel::setData(this->index(row, fieldIndex(QStringLiteral("金额"))), amount, Qt::EditRole);
    }
    return true;
}

void DocumentLinesModel::write()
{
    // A model with no changes writes nothing and is not checked for refusal.
    if (!isDirty())
        return;
    if (const std::optional<QString> refused = Documents(m_db, m_tables).refusal(m_number, Documents::Change::Lines))
        throw CoreError(*refused);
    // Rolled back on any failure; the model keeps its pending rows until a write goes through.
    {
        TransactionGuard guard(m_db);
        if (!submitAll())
            throw CoreError(saveFailed + u'\n' + lastError().text());
        guard.commit();
    }
    // submitAll selects again, so the rows are fetched in full once more.
    while (canFetchMore())
        fetchMore();
}
