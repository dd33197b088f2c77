/*
 * Keeps the one list of line columns with their kind, from which the names, the set of number
 * columns, the CREATE TABLE text and statement lists are derived. The grid order, the titles and
 * the columns hidden on entry are separate fixed lists. Each list is built once on first use and
 * returned by reference afterwards.
 */
#include "core/delivery/LineColumns.h"

#include <QHash>
#include <QSet>

namespace LineColumns {

const QList<Column> &values()
{
    // The add calls run in order, so the order written here is the column order of the tables; the
    // list holds 34 columns.
    static const QList<Column> list = [] {
        QList<Column> columns;
        // Text and number columns alternate in groups, so each call gives one kind for a group of
        // names; the u"" literals are read as UTF-16.
        const auto add = [&columns](Kind kind, std::initializer_list<const char16_t *> names) {
            for (const char16_t *name : names)
                columns.append({QString::fromUtf16(name), kind});
        };
        add(Kind::Text, {u"商品编号", u"名称", u"规格型号", u"产地", u"单位", u"类别", u"颜色", u"条码"});
        add(Kind::Number, {u"数量", u"售价", u"折扣", u"金额", u"税率", u"含税单价", u"税额", u"散数", u"散数单价", u"单位数量"});
        add(Kind::Text, {u"散数单位"});
        add(Kind::Number, {u"长", u"宽", u"高", u"参数1", u"参数2", u"平方价", u"面积"});
        add(Kind::Text, {u"其它1", u"其它2"});
        add(Kind::Number, {u"其它3"});
        add(Kind::Text, {u"备注", u"采购单号", u"单据编号", u"订单号", u"入库单号"});
        return columns;
    }();
    return list;
}

QStringList valueNames()
{
    QStringList names;
    for (const Column &column : values())
        names << column.name;
    return names;
}

bool isNumber(const QString &name)
{
    // Asked for every cell a list paints.
    static const QSet<QString> numbers = [] {
        // The set is built once from values() on the first call, so each per-cell check is a hash
        // lookup.
        QSet<QString> set;
        for (const Column &column : values()) {
            if (column.kind == Kind::Number)
                set.insert(column.name);
        }
        return set;
    }();
    return numbers.contains(name);
}

QString definitions()
{
    QStringList parts;
    for (const Column &column : values())
        parts << column.name + (column.kind == Kind::Number ? QStringLiteral(" REAL") : QStringLiteral(" TEXT"));
    return joined(parts);
}

QString joined(const QStringList &names)
{
    return names.join(QStringLiteral(", "));
}

const QStringList &orderReferences()
{
    static const QStringList list = {QStringLiteral("单据编号"), QStringLiteral("订单号"), QStringLiteral("入库单号")};
    return list;
}

const QStringList &gridOrder()
{
    // A fixed list apart from values(): a column added there appears in a grid only once it is
    // added here as well.
    static const QStringList list = {
        QStringLiteral("商品编号"), QStringLiteral("名称"), QStringLiteral("规格型号"), QStringLiteral("颜色"),
        QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("售价"), QStringLiteral("折扣"),
        QStringLiteral("金额"), QStringLiteral("备注"), QStringLiteral("产地"), QStringLiteral("类别"),
        QStringLiteral("条码"), QStringLiteral("散数"), QStringLiteral("散数单价"), QStringLiteral("其它1"),
        QStringLiteral("其它2"), QStringLiteral("其它3"), QStringLiteral("税率"), QStringLiteral("含税单价"),
        QStringLiteral("税额"), QStringLiteral("单位数量"), QStringLiteral("散数单位"), QStringLiteral("采购单号"),
        QStringLiteral("长"), QStringLiteral("宽"), QStringLiteral("高"), QStringLiteral("参数1"),
        QStringLiteral("参数2"), QStringLiteral("平方价"), QStringLiteral("面积"), QStringLiteral("单据编号"),
        QStringLiteral("订单号")};
    return list;
}

QString title(const QString &name)
{
    static const QHash<QString, QString> titles = {
        {QStringLiteral("商品编号"), QStringLiteral("产品编号/条码")}, {QStringLiteral("名称"), QStringLiteral("产品名称")},
        {QStringLiteral("售价"), QStringLiteral("单价")}, {QStringLiteral("折扣"), QStringLiteral("折扣(%)")},
        {QStringLiteral("税率"), QStringLiteral("税率(%)")}};
    // A name without an entry is its own title: 数量 stays 数量, while 售价 starts as 单价.
    return titles.value(name, name);
}

const QStringList &hiddenOnEntry()
{
    static const QStringList list = {QStringLiteral("条码"), QStringLiteral("散数"), QStringLiteral("散数单价"),
                                     QStringLiteral("单位数量"), QStringLiteral("散数单位")};
    return list;
}

} // namespace LineColumns
