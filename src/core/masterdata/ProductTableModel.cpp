#include "core/masterdata/ProductTableModel.h"

#include "core/common/PinyinInitials.h"
#include "core/db/Sql.h"

#include <QSqlRecord>

namespace {

const QString searchFilter = QStringLiteral(
    "商品编号 LIKE (SELECT pattern FROM product_search) OR 名称 LIKE (SELECT pattern FROM product_search) "
    "OR 类别 LIKE (SELECT pattern FROM product_search) OR 规格型号 LIKE (SELECT pattern FROM product_search) "
    "OR 单位 LIKE (SELECT pattern FROM product_search) OR 拼音码 LIKE (SELECT pattern FROM product_search) "
    "OR 五笔码 LIKE (SELECT pattern FROM product_search)");

} // namespace

ProductTableModel::ProductTableModel(const QSqlDatabase &db, QObject *parent)
    : QSqlTableModel(parent, db)
{
    setTable(QStringLiteral("sp"));
    setEditStrategy(OnManualSubmit);
    connect(this, &QSqlTableModel::beforeInsert, this, &ProductTableModel::fillPinyin);
    connect(this, &QSqlTableModel::beforeUpdate, this, [this](int, QSqlRecord &record) { fillPinyin(record); });
    Sql::exec(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS product_search (pattern TEXT)"));
}

void ProductTableModel::setSearchText(const QString &text)
{
    m_searchText = text;
    const QSqlDatabase db = database();
    Sql::exec(db, QStringLiteral("DELETE FROM product_search"));
    if (text.isEmpty()) {
        setFilter({});
        setSort(fieldIndex(QStringLiteral("商品编号")), Qt::AscendingOrder);
    } else {
        // The text is not trimmed: "%" + text + "%" as typed.
        Sql::exec(db, QStringLiteral("INSERT INTO product_search (pattern) VALUES (:p)"),
                  {{":p", QStringLiteral("%") + text + QStringLiteral("%")}});
        setFilter(searchFilter);
        setSort(fieldIndex(QStringLiteral("编号")), Qt::AscendingOrder);
    }
}

bool ProductTableModel::reload()
{
    setSearchText(m_searchText);
    return select();
}

void ProductTableModel::fillPinyin(QSqlRecord &record)
{
    const int name = record.indexOf(QStringLiteral("名称"));
    const int pinyin = record.indexOf(QStringLiteral("拼音码"));
    if (name < 0 || pinyin < 0)
        return;
    record.setValue(pinyin, PinyinInitials::of(record.value(name).toString()));
    record.setGenerated(pinyin, true);
}
