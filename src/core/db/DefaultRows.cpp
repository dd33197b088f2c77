/*
 * Fills a newly made database with the rows the program reads at start: the settings row of 销货单位,
 * the note-number counters, the screen-column settings, one Admin user, the lookup categories with
 * their common entries, a backup row, the root of the customer tree and the shipped print formats.
 * insert is the only entry point and calls each writer once, in a fixed order. The lookup entries
 * are tied to their category through the id the category's own insert returns.
 */
#include "core/db/DefaultRows.h"

#include "core/db/ShippedFormats.h"
#include "core/db/Sql.h"

#include <QHash>
#include <QPair>
#include <QVector>

namespace DefaultRows {

// The same list drives insertLookupLists, so every category named here gets a zllb row in a new
// database.
const QStringList &lookupCategories()
{
    static const QStringList list = {
        QStringLiteral("送货车牌"), QStringLiteral("开票方式"), QStringLiteral("发货方式"),
        QStringLiteral("付款方式"), QStringLiteral("业务员"),   QStringLiteral("单位"),
        QStringLiteral("颜色"),     QStringLiteral("采购员"),
    };
    return list;
}

static QStringList commonEntries(const QString &category)
{
    static const QHash<QString, QStringList> entries = {
        {QStringLiteral("送货车牌"), {QStringLiteral("自提"), QStringLiteral("送货车1"), QStringLiteral("送货车2")}},
        {QStringLiteral("开票方式"), {QStringLiteral("不开票"), QStringLiteral("普通发票"), QStringLiteral("增值税专用发票")}},
        {QStringLiteral("发货方式"), {QStringLiteral("送货上门"), QStringLiteral("客户自提"), QStringLiteral("物流托运"), QStringLiteral("快递")}},
        {QStringLiteral("付款方式"), {QStringLiteral("现金"), QStringLiteral("月结"), QStringLiteral("银行转账"), QStringLiteral("微信"), QStringLiteral("支付宝")}},
        {QStringLiteral("业务员"), {}},
        {QStringLiteral("单位"), {QStringLiteral("个"), QStringLiteral("件"), QStringLiteral("箱"), QStringLiteral("包"), QStringLiteral("台"), QStringLiteral("套"), QStringLiteral("米"), QStringLiteral("千克"), QStringLiteral("吨"), QStringLiteral("张"), QStringLiteral("瓶")}},
        {QStringLiteral("颜色"), {QStringLiteral("白色"), QStringLiteral("黑色"), QStringLiteral("红色"), QStringLiteral("蓝色"), QStringLiteral("灰色")}},
        {QStringLiteral("采购员"), {}},
    };
    // A category not in the table yields an empty list, giving a zllb row with no entries; 业务员 and
    // 采购员 start empty the same way.
    return entries.value(category);
}

// Writes the single settings row, binding the Chinese texts and writing the flags as literals;
// 清除日志 0 with 保留天数 365 keeps the whole work log until pruning is switched on.
static void insertSettingsRow(const QSqlDatabase &db)
{
    // Options a new firm expects on: the customer panel and appending new products typed on a note.
    Sql::exec(db, QStringLiteral(
        "INSERT INTO 销货单位 (中文名称, 中文简称, 月天格式, 自定格式, 是否生成单号, 小数位数, "
        "是否打印标志, 直接打印, 是否删除, 打印用户名, 不显示单价, 是否追加, 是否显示客户, 有数量, "
        "清除日志, 保留天数, 开单人, 送货人, 送货单备注, 对账单备注) "
        "VALUES (:name1, :name2, :rule, '', 0, 2, 0, 0, 0, 0, 0, 1, 1, 0, 0, 365, '', '', :noteRemark, :stmtRemark)"),
        {{":name1", QStringLiteral("我的公司")},
         {":name2", QStringLiteral("我的公司")},
         {":rule", QStringLiteral("每月从1开始")},
         {":noteRemark", QStringLiteral("请核对货物数量，如有异议请于三日内提出。")},
         {":stmtRemark", QStringLiteral("请核对账目，如有异议请及时与我司联系。")}});
}

static void insertScreenSettings(const QSqlDatabase &db)
{
    // Empty names keep the built-in captions; the usual entry columns are shown, the rest hidden.
    const QStringList shown = {
        QStringLiteral("商品编号"), QStringLiteral("名称"), QStringLiteral("规格型号"), QStringLiteral("单位"),
        QStringLiteral("数量"),     QStringLiteral("售价"), QStringLiteral("金额"),     QStringLiteral("备注"),
        QStringLiteral("售价1"),    QStringLiteral("售价2"), QStringLiteral("售价3"),
    };
    const QStringList hidden = {
        QStringLiteral("订单号"), QStringLiteral("采购单号"), QStringLiteral("散数"), QStringLiteral("散数单价"),
        QStringLiteral("折扣"), QStringLiteral("税率"), QStringLiteral("含税单价"), QStringLiteral("税额"),
        QStringLiteral("产地"), QStringLiteral("类别"), QStringLiteral("颜色"), QStringLiteral("长"),
        QStringLiteral("宽"), QStringLiteral("高"), QStringLiteral("参数1"), QStringLiteral("参数2"),
        QStringLiteral("平方价"), QStringLiteral("面积"), QStringLiteral("单据编号"), QStringLiteral("其它1"),
        QStringLiteral("其它2"), QStringLiteral("其它3"), QStringLiteral("售价4"), QStringLiteral("售价5"),
        QStringLiteral("售价6"), QStringLiteral("售价7"), QStringLiteral("售价8"), QStringLiteral("售价9"),
        QStringLiteral("售价10"),
    };
    // columns and values are parallel lists: the entry at each position of one pairs with the
    // entry at the same position of the other, so both must grow together.
    QStringList columns;
    QStringList values;
    // The ten price captions: for level 3 the column 售价3s receives the text '售价3'.
    for (int level = 1; level <= 10; ++level) {
        columns << QStringLiteral("售价%1s").arg(level);
        values << QStringLiteral("'售价%1'").arg(level);
    }
    for (const QString &c : shown) {
        columns << c;
        values << QStringLiteral("1");
    }
    for (const QString &c : hidden) {
        columns << c;
        values << QStringLiteral("0");
    }
    // Every name and value here is a fixed text of this file, so the statement is assembled as
    // text; 10 captions + 11 shown + 29 hidden give 50 columns.
    Sql::exec(db, QStringLiteral("INSERT INTO setlm (%1) VALUES (%2)").arg(columns.join(u','), values.join(u',')));
}

static void insertLookupLists(const QSqlDatabase &db)
{
    for (const QString &category : lookupCategories()) {
        QSqlQuery insert = Sql::exec(db, QStringLiteral("INSERT INTO zllb (资料类别) VALUES (:c)"), {{":c", category}});
        // The new category's id, stored as ZID on each of its entries in ZLMC.
        const QVariant zid = insert.lastInsertId();
        for (const QString &entry : commonEntries(category))
            Sql::exec(db, QStringLiteral("INSERT INTO ZLMC (ZID, 名称) VALUES (:zid, :name)"),
                      {{":zid", zid}, {":name", entry}});
    }
}

void insert(const QSqlDatabase &db)
{
    insertSettingsRow(db);
    Sql::exec(db, QStringLiteral("INSERT INTO djno (送货单号, 送货单日期, 进仓单号, 订单单号, 采购单号, 退货单号) "
                                 "VALUES (0, '', 0, 0, 0, 0)"));
    insertScreenSettings(db);
    // The one user of a new database: Admin, with a NULL password and the right 管理.
    Sql::exec(db, QStringLiteral("INSERT INTO usertable (用户, 密码, 职务, 权限) VALUES ('Admin', NULL, :job, :right)"),
              {{":job", QStringLiteral("系统管理员")}, {":right", QStringLiteral("管理")}});
    insertLookupLists(db);
    Sql::exec(db, QStringLiteral("INSERT INTO bktime (bk_time, bk_path) VALUES ('', '')"));
    // The customer tree's root: fatherid 0, with the caption 客户名称 as its name.
    Sql::exec(db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称) VALUES (0, :root)"),
              {{":root", QStringLiteral("客户名称")}});
    ShippedFormats::insert(db);
}

} // namespace DefaultRows
