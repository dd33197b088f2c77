/*
 * Reads the firm's captions from the setlm row with the lowest id into a ScreenCaptions value,
 * using two fixed tables. One lists the header fields with their labels and register grid
 * positions. The other lists the thirty line columns: each has a flag column named by its flag
 * text and a name column that adds "s". Price levels follow the same pattern, using 售价N and 售价Ns
 * for N from 1 to 10. The lookups only search the lists load filled, so a default-built value
 * answers empty names, no line columns and no price level shown.
 */
#include "core/common/ScreenCaptions.h"

#include "core/db/Sql.h"

#include <QSqlRecord>

const QList<ScreenCaptions::HeaderField> &ScreenCaptions::headerFields()
{
    // Built once, on the first call. Its order is the order load stores header names in. 手机 and
    // 联系人 have register grid column 0 and no register label.
    static const QList<HeaderField> fields = {
        {QStringLiteral("发货方式"), QStringLiteral("fhfs"), QString(), 16, QStringLiteral("发货方式"), QString(), QStringLiteral("发货方式")},
        {QStringLiteral("送货车牌"), QStringLiteral("lshcp"), QStringLiteral("cp"), 13, QStringLiteral("送货车牌"), QStringLiteral("车牌"), QStringLiteral("送货车牌")},
        {QStringLiteral("收款方式"), QStringLiteral("lskfs"), QStringLiteral("sskfs"), 15, QStringLiteral("付款方式"), QStringLiteral("付款方式"), QStringLiteral("付款方式")},
        {QStringLiteral("送货地址"), QStringLiteral("lshdz"), QString(), 14, QStringLiteral("送货地址"), QString(), QStringLiteral("送货地址")},
        {QStringLiteral("联系电话"), QStringLiteral("llxdh"), QString(), 17, QStringLiteral("电话"), QString(), QStringLiteral("联系电话")},
        {QStringLiteral("手机"), QStringLiteral("lsj"), QString(), 0, QStringLiteral("手机"), QString(), QString()},
        {QStringLiteral("联系人"), QStringLiteral("llxr"), QString(), 0, QStringLiteral("联系人"), QString(), QString()},
        {QStringLiteral("业务员"), QStringLiteral("lywy"), QStringLiteral("slywy"), 19, QStringLiteral("业务员"), QStringLiteral("业务员"), QStringLiteral("业务员")},
        {QStringLiteral("订单号码"), QStringLiteral("lddno"), QString(), 23, QStringLiteral("合同号"), QString(), QStringLiteral("合同号")},
        {QStringLiteral("客户备注"), QStringLiteral("lbz"), QString(), 24, QStringLiteral("备注"), QString(), QStringLiteral("备注")},
    };
    return fields;
}

namespace {
struct LineColumnName
{
    const char16_t *title;
    const char16_t *flag;
};
// Its order is setlm's order, and lineColumnTitles and lineColumnFlags both walk it, so their
// indices correspond. The title and the flag can differ: 单价 is flagged by 售价 and named by 售价s.
const LineColumnName lineColumnNames[] = {
    {u"订单号", u"订单号"}, {u"采购单号", u"采购单号"}, {u"产品编号/条码", u"商品编号"}, {u"产品名称", u"名称"},
    {u"规格型号", u"规格型号"}, {u"单位", u"单位"}, {u"数量", u"数量"}, {u"单价", u"售价"}, {u"散数", u"散数"},
    {u"散数单价", u"散数单价"}, {u"折扣(%)", u"折扣"}, {u"税率(%)", u"税率"}, {u"含税单价", u"含税单价"},
    {u"税额", u"税额"}, {u"金额", u"金额"}, {u"产地", u"产地"}, {u"类别", u"类别"}, {u"颜色", u"颜色"},
    {u"备注", u"备注"}, {u"长", u"长"}, {u"宽", u"宽"}, {u"高", u"高"}, {u"参数1", u"参数1"}, {u"参数2", u"参数2"},
    {u"平方价", u"平方价"}, {u"面积", u"面积"}, {u"单据编号", u"单据编号"}, {u"其它1", u"其它1"},
    {u"其它2", u"其它2"}, {u"其它3", u"其它3"},
};
} // namespace

QStringList ScreenCaptions::lineColumnTitles()
{
    QStringList titles;
    for (const LineColumnName &entry : lineColumnNames)
        titles << QString::fromUtf16(entry.title);
    return titles;
}

QStringList ScreenCaptions::lineColumnFlags()
{
    QStringList flags;
    for (const LineColumnName &entry : lineColumnNames)
        flags << QString::fromUtf16(entry.flag);
    return flags;
}

ScreenCaptions ScreenCaptions::load(const QSqlDatabase &db)
{
    ScreenCaptions captions;
    // Only the row with the lowest id counts, which is the same row ScreenSettings writes.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT * FROM setlm ORDER BY id LIMIT 1"));
    const bool found = query.next();
    const QSqlRecord row = query.record();
    // A column that is not in the row gives indexOf -1, and value(-1) is an invalid QVariant, so
    // the text is empty and the built-in name stays.
    auto text = [&](const QString &column) { return found ? query.value(row.indexOf(column)).toString().trimmed() : QString(); };
    // A flag shows its column only when it says yes (null is no, as the tick box shows it);
    // without a row at all the screens keep their built-in columns.
    auto flag = [&](const QString &column) { return !found || Sql::toBool(query.value(row.indexOf(column))); };
    for (const HeaderField &field : headerFields())
        captions.m_headerNames.append({field.column, text(field.column)});
    for (const LineColumnName &entry : lineColumnNames) {
        const QString flagColumn = QString::fromUtf16(entry.flag);
        // The name column is the flag column plus "s", so 数量 is shown by 数量 and named by 数量s.
        captions.m_lineColumns.append({QString::fromUtf16(entry.title), flagColumn, flagColumn + u's', flag(flagColumn),
                                       text(flagColumn + u's')});
    }
    // Ten levels, so m_priceNames and m_priceShown each hold ten entries, indexed by level − 1.
    for (int level = 1; level <= 10; ++level) {
        captions.m_priceNames << text(QStringLiteral("售价%1s").arg(level));
        captions.m_priceShown << flag(QStringLiteral("售价%1").arg(level));
    }
    return captions;
}

QString ScreenCaptions::headerName(const QString &column) const
{
    // A linear search in which the first entry for a column wins. An unknown column gives an empty
    // string, just like an unnamed one.
    for (const auto &entry : m_headerNames) {
        if (entry.first == column)
            return entry.second;
    }
    return {};
}

QString ScreenCaptions::headerText(const QString &column, const QString &builtIn) const
{
    const QString name = headerName(column);
    // Names were trimmed at load, so a name made only of blanks falls back to builtIn.
    return name.isEmpty() ? builtIn : name;
}

std::optional<ScreenCaptions::LineColumn> ScreenCaptions::lineColumn(const QString &builtInTitle) const
{
    for (const LineColumn &column : m_lineColumns) {
        // Matched on the built-in title, not on the firm's name, so callers find a column however
        // it has been renamed.
        if (column.builtInTitle == builtInTitle)
            return column;
    }
    return std::nullopt;
}

QStringList ScreenCaptions::nonEmptyPriceLevelNames() const
{
    QStringList names;
    for (const QString &name : m_priceNames) {
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool ScreenCaptions::priceLevelShown(int level) const
{
    // A level out of range, such as 0 or 11, answers false instead of reaching at().
    return level >= 1 && level <= m_priceShown.size() && m_priceShown.at(level - 1);
}
