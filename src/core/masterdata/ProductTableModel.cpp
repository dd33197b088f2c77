#include "core/masterdata/ProductTableModel.h"

#include "core/common/PinyinInitials.h"
#include "core/common/ReadingInitials.h"
#include "core/db/Sql.h"

#include <QSqlRecord>

namespace {

// The one-row table joins in as a column, which SQLite reads far faster than a scalar subquery per test.
const QString searchFilter = QStringLiteral(
    "EXISTS (SELECT 1 FROM product_search p WHERE sp.商品编号 LIKE p.pattern OR sp.名称 LIKE p.pattern "
    "OR sp.类别 LIKE p.pattern OR sp.规格型号 LIKE p.pattern OR sp.单位 LIKE p.pattern "
    "OR sp.拼音码 LIKE p.pattern OR sp.拼音首字母 LIKE p.initials OR sp.五笔码 LIKE p.pattern)");

} // namespace

ProductTableModel::ProductTableModel(const QSqlDatabase &db, QObject *parent)
    : QSqlTableModel(parent, db)
{
    setTable(QStringLiteral("sp"));
    setEditStrategy(OnManualSubmit);
    connect(this, &QSqlTableModel::beforeInsert, this, &ProductTableModel::fillPinyin);
    connect(this, &QSqlTableModel::beforeUpdate, this, [this](int, QSqlRecord &record) { fillPinyin(record); });
    // initials: the pattern, or null when the text cannot be in 拼音首字母 (LIKE null is no match, quickly).
    Sql::exec(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS product_search (pattern TEXT, initials TEXT)"));
}

void ProductTableModel::setSearchText(const QString &text)
{
    m_searchText = text;
    const QSqlDatabase db = database();
    Sql::exec(db, QStringLiteral("DELETE FROM product_search"));
    if (!text.isEmpty()) {
        // The text is not trimmed: "%" + text + "%" as typed.
        const QString pattern = QStringLiteral("%") + text + QStringLiteral("%");
        Sql::exec(db, QStringLiteral("INSERT INTO product_search (pattern, initials) VALUES (:p, :i)"),
                  {{":p", pattern}, {":i", ReadingInitials::canContain(text) ? QVariant(pattern) : QVariant()}});
    }
    setSort(fieldIndex(text.isEmpty() ? QStringLiteral("商品编号") : QStringLiteral("编号")), Qt::AscendingOrder);
    // setFilter reads the list again at once; the filter only changes between searching and not
    // searching (the pattern is in the search table), so a keystroke reads the list once, in select().
    const QString filter = text.isEmpty() ? QString() : searchFilter;
    if (filter != this->filter())
        setFilter(filter);
}

bool ProductTableModel::reload()
{
    setSearchText(m_searchText);
    return select();
}

void ProductTableModel::fillPinyin(QSqlRecord &record)
{
    const int name = record.indexOf(QStringLiteral("名称"));
    if (name < 0)
        return;
    const QString text = record.value(name).toString();
    const int pinyin = record.indexOf(QStringLiteral("拼音码"));
    if (pinyin >= 0) {
        record.setValue(pinyin, PinyinInitials::of(text));
        record.setGenerated(pinyin, true);
    }
    const int byReading = record.indexOf(QStringLiteral("拼音首字母"));
    if (byReading >= 0) {
        record.setValue(byReading, ReadingInitials::of(text));
        record.setGenerated(byReading, true);
    }
}
