// The tables, indexes and views of a new database. Change them only together with
// Schema::version and an upgrade step, so that existing files follow; columns added later stand
// last, where the upgrade's ALTER TABLE puts them, so new and upgraded files are alike.
// 拼音首字母 (cust, sp, gys): initials of the name by each character's reading (ReadingInitials),
// searched beside 拼音 / 拼音码, which keep the GB2312 routine.
#include "core/db/DeskSchema.h"
#include "core/db/PartyListSchema.h"
#include "core/db/Schema.h"

#include "core/delivery/LineColumns.h"

// Gives Schema::create the statements of a new database in the order they must run: every table
// first, then the indexes on those tables, then the views dd and rk, which read xdd, xdm, cginD
// and sp, and last the statements of PartyListSchema. That order means each statement finds the
// tables it names already made. On SQLite create runs each statement as it stands; on PostgreSQL
// it runs it through Dialect::serverDdl. Upgrade step 6 runs the same
// PartyListSchema::statements(), so a new file and a file upgraded past version 6 get the same
// party-list statements.
const QStringList &Schema::statements()
{
    // A function-local static, so the list is built on the first call only, and the language makes
    // that single build hold even when threads call at once. shdsp and cust_sp splice
    // LineColumns::definitions() between their own leading columns and 选择, so both tables keep one
    // set of line columns. cust_sp then adds DeskSchema::linesColumn() after 选择. In the views, the
    // line's open quantity is 数量 minus 送货数量, with NULL read as 0: 数量 10 with 送货数量 4 gives 6, and
    // 数量 10 with 送货数量 NULL gives 10. Each 售价 column takes the sp price and falls back to the
    // line's 单价 when the matched sp row is missing or its price is NULL. When several sp rows
    // share a 商品编号, the one with the smallest 编号 is joined. For dd, the order head is the xdm row
    // with the smallest ID among those sharing the line's 订单号.
    static const QStringList list = QStringList{
        QStringLiteral(
            "CREATE TABLE cust ( "
            "    psid INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    fatherid INTEGER, "
            "    客户编号 TEXT, "
            "    客户名称 TEXT, "
            "    送货地址 TEXT, "
            "    联系人 TEXT, "
            "    联系电话 TEXT, "
            "    手机 TEXT, "
            "    传真 TEXT, "
            "    QQ TEXT, "
            "    EMAIL TEXT, "
            "    网址 TEXT, "
            "    备注 TEXT, "
            "    拼音 TEXT, "
            "    上欠金额 REAL, "
            "    是否打印单价 INTEGER, "
            "    格式名称 TEXT, "
            "    客户价格 TEXT, "
            "    公司名称 TEXT, "
            "    发货方式 TEXT, "
            "    送货车牌 TEXT, "
            "    收款方式 TEXT, "
            "    开票方式 TEXT, "
            "    业务员 TEXT, "
            "    订单号码 TEXT, "
            "    选择 INTEGER, "
            "    拼音首字母 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE khdj ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    商品编号 TEXT, "
            "    客户编号 TEXT, "
            "    客户名称 TEXT, "
            "    客户价格 REAL, "
            "    备注 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE sp ( "
            "    编号 INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    商品编号 TEXT, "
            "    名称 TEXT, "
            "    规格型号 TEXT, "
            "    单位 TEXT, "
            "    类别 TEXT, "
            "    类别2 TEXT, "
            "    颜色 TEXT, "
            "    产地 TEXT, "
            "    备注 TEXT, "
            "    条码 TEXT, "
            "    进价 REAL, "
            "    特价进价 REAL, "
            "    售价 REAL, "
            "    售价2 REAL, "
            "    售价3 REAL, "
            "    售价4 REAL, "
            "    售价5 REAL, "
            "    售价6 REAL, "
            "    售价7 REAL, "
            "    售价8 REAL, "
            "    售价9 REAL, "
            "    售价10 REAL, "
            "    折扣 REAL, "
            "    含税单价 REAL, "
            "    单位数量 REAL, "
            "    库存 REAL, "
            "    库存下限 REAL, "
            "    库存上限 REAL, "
            "    拼音码 TEXT, "
            "    五笔码 TEXT, "
            "    商品图标 BLOB, "
            "    客户名称 TEXT, "
            "    选择 INTEGER, "
            "    拼音首字母 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE gys ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    编号 TEXT, "
            "    名称 TEXT, "
            "    地址 TEXT, "
            "    联系人 TEXT, "
            "    电话 TEXT, "
            "    手机 TEXT, "
            "    传真 TEXT, "
            "    EMAIL TEXT, "
            "    QQ TEXT, "
            "    网址 TEXT, "
            "    备注 TEXT, "
            "    拼音 TEXT, "
            "    选择 INTEGER, "
            "    拼音首字母 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE gysdj ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    商品编号 TEXT, "
            "    供应商编号 TEXT, "
            "    供应商名称 TEXT, "
            "    供应商价格 REAL, "
            "    备注 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE 销货单位 ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    中文名称 TEXT, "
            "    中文简称 TEXT, "
            "    英文名称 TEXT, "
            "    经营范围 TEXT, "
            "    公司地址 TEXT, "
            "    公司电话 TEXT, "
            "    公司传真 TEXT, "
            "    公司网址 TEXT, "
            "    公司邮箱 TEXT, "
            "    手机 TEXT, "
            "    联系人 TEXT, "
            "    qq TEXT, "
            "    公司图标 BLOB, "
            "    是否打印标志 INTEGER, "
            "    月天格式 TEXT, "
            "    自定格式 TEXT, "
            "    是否生成单号 INTEGER, "
            "    小数位数 INTEGER, "
            "    开单人 TEXT, "
            "    送货人 TEXT, "
            "    送货单备注 TEXT, "
            "    对账单备注 TEXT, "
            "    默认格式 TEXT, "
            "    直接打印 INTEGER, "
            "    是否删除 INTEGER, "
            "    打印用户名 INTEGER, "
            "    不显示单价 INTEGER, "
            "    是否追加 INTEGER, "
            "    是否显示客户 INTEGER, "
            "    有数量 INTEGER, "
            "    清除日志 INTEGER, "
            "    保留天数 INTEGER, "
            "    是否追加进货商品 INTEGER, "
            "    是否提示扣库存 INTEGER, "
            "    是否更新价格 INTEGER, "
            "    标准主题 TEXT, "
            "    是否按客户 INTEGER, "
            "    更换背景 TEXT, "
            "    单位名称 TEXT, "
            "    纳税人识别号 TEXT, "
            "    地址电话 TEXT, "
            "    开户行及帐号 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE djno ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    送货单号 INTEGER, "
            "    送货单日期 TEXT, "
            "    进仓单号 INTEGER, "
            "    订单单号 INTEGER, "
            "    采购单号 INTEGER, "
            "    退货单号 INTEGER "
            ")"),
        QStringLiteral(
            "CREATE TABLE usertable ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    用户 TEXT, "
            "    密码 TEXT, "
            "    职务 TEXT, "
            "    权限 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE wlog ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    日期 TEXT, "
            "    用户 TEXT, "
            "    操作 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE zllb ( "
            "    zid INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    资料类别 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE ZLMC ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    ZID INTEGER, "
            "    名称 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE bbmc ( "
            "    编号 INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    报表名称 TEXT, "
            "    bc BLOB, "
            "    类别 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE setlm ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    发货方式 TEXT, "
            "    送货车牌 TEXT, "
            "    收款方式 TEXT, "
            "    送货地址 TEXT, "
            "    联系电话 TEXT, "
            "    手机 TEXT, "
            "    联系人 TEXT, "
            "    业务员 TEXT, "
            "    订单号码 TEXT, "
            "    客户备注 TEXT, "
            "    客户编号 TEXT, "
            "    开单人员 TEXT, "
            "    售价1s TEXT, "
            "    售价2s TEXT, "
            "    售价3s TEXT, "
            "    售价4s TEXT, "
            "    售价5s TEXT, "
            "    售价6s TEXT, "
            "    售价7s TEXT, "
            "    售价8s TEXT, "
            "    售价9s TEXT, "
            "    售价10s TEXT, "
            "    订单号s TEXT, "
            "    采购单号s TEXT, "
            "    商品编号s TEXT, "
            "    名称s TEXT, "
            "    规格型号s TEXT, "
            "    单位s TEXT, "
            "    数量s TEXT, "
            "    售价s TEXT, "
            "    散数s TEXT, "
            "    散数单价s TEXT, "
            "    折扣s TEXT, "
            "    税率s TEXT, "
            "    含税单价s TEXT, "
            "    税额s TEXT, "
            "    金额s TEXT, "
            "    产地s TEXT, "
            "    类别s TEXT, "
            "    颜色s TEXT, "
            "    备注s TEXT, "
            "    长s TEXT, "
            "    宽s TEXT, "
            "    高s TEXT, "
            "    参数1s TEXT, "
            "    参数2s TEXT, "
            "    平方价s TEXT, "
            "    面积s TEXT, "
            "    单据编号s TEXT, "
            "    其它1s TEXT, "
            "    其它2s TEXT, "
            "    其它3s TEXT, "
            "    订单号 INTEGER, "
            "    采购单号 INTEGER, "
            "    商品编号 INTEGER, "
            "    名称 INTEGER, "
            "    规格型号 INTEGER, "
            "    单位 INTEGER, "
            "    数量 INTEGER, "
            "    售价 INTEGER, "
            "    散数 INTEGER, "
            "    散数单价 INTEGER, "
            "    折扣 INTEGER, "
            "    税率 INTEGER, "
            "    含税单价 INTEGER, "
            "    税额 INTEGER, "
            "    金额 INTEGER, "
            "    产地 INTEGER, "
            "    类别 INTEGER, "
            "    颜色 INTEGER, "
            "    备注 INTEGER, "
            "    长 INTEGER, "
            "    宽 INTEGER, "
            "    高 INTEGER, "
            "    参数1 INTEGER, "
            "    参数2 INTEGER, "
            "    平方价 INTEGER, "
            "    面积 INTEGER, "
            "    单据编号 INTEGER, "
            "    其它1 INTEGER, "
            "    其它2 INTEGER, "
            "    其它3 INTEGER, "
            "    售价1 INTEGER, "
            "    售价2 INTEGER, "
            "    售价3 INTEGER, "
            "    售价4 INTEGER, "
            "    售价5 INTEGER, "
            "    售价6 INTEGER, "
            "    售价7 INTEGER, "
            "    售价8 INTEGER, "
            "    售价9 INTEGER, "
            "    售价10 INTEGER "
            ")"),
        QStringLiteral(
            "CREATE TABLE bktime ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    bk_time TEXT, "
            "    bk_path TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE shd ( "
            "    psid INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    fatherid INTEGER, "
            "    送货单号 TEXT, "
            "    客户名称 TEXT, "
            "    客户编号 TEXT, "
            "    联系人 TEXT, "
            "    手机 TEXT, "
            "    传真 TEXT, "
            "    送货地址 TEXT, "
            "    联系电话 TEXT, "
            "    送货车牌 TEXT, "
            "    开票方式 TEXT, "
            "    发货方式 TEXT, "
            "    收款方式 TEXT, "
            "    业务员 TEXT, "
            "    订单号码 TEXT, "
            "    采购单号 TEXT, "
            "    备注 TEXT, "
            "    开单人员 TEXT, "
            "    录入人员 TEXT, "
            "    录入时间 TEXT, "
            "    签回人员 TEXT, "
            "    签回时间 TEXT, "
            "    日期 TEXT, "
            "    日期2 TEXT, "
            "    总金额 REAL, "
            "    大写金额 TEXT, "
            "    上欠金额 REAL, "
            "    本次收款 REAL, "
            "    累计欠款 REAL, "
            "    已收金额 REAL, "
            "    欠款金额 REAL, "
            "    预存金额 REAL, "
            "    状态 TEXT, "
            "    格式名称 TEXT, "
            "    客户价格 TEXT, "
            "    其它1 TEXT, "
            "    其它2 TEXT, "
            "    其它3 TEXT, "
            "    选择 INTEGER, "
            "    不打印金额 INTEGER "
            ")"),
        // A note's lines and the working lines hold the same line columns, listed once.
        QStringLiteral("CREATE TABLE shdsp ( "
                       "    spid INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "    id INTEGER, "
                       "    送货单号 TEXT, "
                       "    客户名称 TEXT, ")
            + LineColumns::definitions() + QStringLiteral(", 选择 INTEGER )"),
        QStringLiteral("CREATE TABLE cust_sp ( "
                       "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "    psid INTEGER, "
                       "    客户名称 TEXT, ")
            + LineColumns::definitions() + QStringLiteral(", 选择 INTEGER, ") + DeskSchema::linesColumn() + QStringLiteral(" )"),
        DeskSchema::marksTable(),
        QStringLiteral(
            "CREATE TABLE xdm ( "
            "    ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    订单号 TEXT, "
            "    状态 TEXT, "
            "    订单日期 TEXT, "
            "    送货日期 TEXT, "
            "    客户编号 TEXT, "
            "    客户名称 TEXT, "
            "    业务员 TEXT, "
            "    付款方式 TEXT, "
            "    物料类别 TEXT, "
            "    订单金额 REAL, "
            "    备注 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE xdd ( "
            "    ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    订单号 TEXT, "
            "    产品编号 TEXT, "
            "    产品名称 TEXT, "
            "    规格 TEXT, "
            "    颜色 TEXT, "
            "    单位 TEXT, "
            "    数量 REAL, "
            "    单价 REAL, "
            "    折扣 REAL, "
            "    金额 REAL, "
            "    件数 REAL, "
            "    重量 REAL, "
            "    送货日期 TEXT, "
            "    送货数量 REAL, "
            "    剩余数量 REAL, "
            "    产品批号 TEXT, "
            "    项次 TEXT, "
            "    产品料号 TEXT, "
            "    备注 TEXT, "
            "    选择 INTEGER "
            ")"),
        QStringLiteral(
            "CREATE TABLE cginM ( "
            "    ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    订单号 TEXT, "
            "    状态 TEXT, "
            "    订单日期 TEXT, "
            "    到货日期 TEXT, "
            "    供应商编号 TEXT, "
            "    供应商名称 TEXT, "
            "    采购员 TEXT, "
            "    付款方式 TEXT, "
            "    物料类别 TEXT, "
            "    订单金额 REAL, "
            "    备注 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE cginD ( "
            "    ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    订单号 TEXT, "
            "    产品编号 TEXT, "
            "    产品名称 TEXT, "
            "    规格 TEXT, "
            "    颜色 TEXT, "
            "    单位 TEXT, "
            "    数量 REAL, "
            "    单价 REAL, "
            "    折扣 REAL, "
            "    金额 REAL, "
            "    件数 REAL, "
            "    重量 REAL, "
            "    送货数量 REAL, "
            "    剩余数量 REAL, "
            "    备注 TEXT, "
            "    交货日期 TEXT, "
            "    采购订单号 TEXT, "
            "    色号 TEXT, "
            "    缸号 TEXT, "
            "    产地 TEXT, "
            "    类别 TEXT, "
            "    选择 INTEGER "
            ")"),
        QStringLiteral(
            "CREATE TABLE xzcp ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    商品编号 TEXT, "
            "    名称 TEXT, "
            "    规格型号 TEXT, "
            "    单位 TEXT, "
            "    类别 TEXT, "
            "    颜色 TEXT, "
            "    类别2 TEXT, "
            "    产地 TEXT, "
            "    客户名称 TEXT, "
            "    备注 TEXT, "
            "    售价 REAL, "
            "    进价 REAL, "
            "    选择 INTEGER "
            ")"),
        QStringLiteral(
            "CREATE TABLE hztemp ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    客户名称 TEXT, "
            "    月份 TEXT, "
            "    数量 REAL, "
            "    金额 REAL "
            ")"),
        QStringLiteral(
            "CREATE TABLE 购货单位 ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    单位名称 TEXT, "
            "    地址 TEXT, "
            "    电话 TEXT, "
            "    备注 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE fpdz ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    名称 TEXT, "
            "    备注 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE purm ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    订单号 TEXT, "
            "    供应商 TEXT, "
            "    日期 TEXT, "
            "    备注 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE purd ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    订单号 TEXT, "
            "    名称 TEXT, "
            "    数量 REAL, "
            "    单价 REAL, "
            "    金额 REAL "
            ")"),
        QStringLiteral(
            "CREATE TABLE thm ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    单号 TEXT, "
            "    客户名称 TEXT, "
            "    日期 TEXT, "
            "    备注 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE thd ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    单号 TEXT, "
            "    名称 TEXT, "
            "    数量 REAL, "
            "    单价 REAL, "
            "    金额 REAL "
            ")"),
        QStringLiteral(
            "CREATE TABLE ddm ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    单号 TEXT, "
            "    客户名称 TEXT, "
            "    日期 TEXT, "
            "    备注 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE ddd ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    单号 TEXT, "
            "    名称 TEXT, "
            "    数量 REAL, "
            "    单价 REAL, "
            "    金额 REAL "
            ")"),
        QStringLiteral(
            "CREATE TABLE sk ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    客户名称 TEXT, "
            "    日期 TEXT, "
            "    金额 REAL, "
            "    备注 TEXT "
            ")"),
        QStringLiteral(
            "CREATE TABLE khsp ( "
            "    id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "    客户名称 TEXT, "
            "    商品编号 TEXT, "
            "    备注 TEXT "
            ")"),
        QStringLiteral(
            "CREATE INDEX ix_cust_0 ON cust (fatherid)"),
        QStringLiteral(
            "CREATE INDEX ix_cust_1 ON cust (客户名称)"),
        QStringLiteral(
            "CREATE INDEX ix_khdj_2 ON khdj (商品编号, 客户名称)"),
        QStringLiteral(
            "CREATE INDEX ix_khdj_3 ON khdj (客户名称)"),
        QStringLiteral(
            "CREATE INDEX ix_sp_4 ON sp (商品编号)"),
        QStringLiteral(
            "CREATE INDEX ix_sp_5 ON sp (条码)"),
        QStringLiteral(
            "CREATE INDEX ix_gysdj_6 ON gysdj (商品编号)"),
        QStringLiteral(
            "CREATE INDEX ix_ZLMC_7 ON ZLMC (ZID)"),
        QStringLiteral(
            "CREATE INDEX ix_wlog_8 ON wlog (日期)"),
        QStringLiteral(
            "CREATE INDEX ix_bbmc_9 ON bbmc (报表名称)"),
        // With the customer beside the number, the register's customer filter walks the index alone.
        QStringLiteral(
            "CREATE INDEX ix_shd_10 ON shd (送货单号, 客户名称)"),
        QStringLiteral(
            "CREATE INDEX ix_shd_11 ON shd (客户名称)"),
        QStringLiteral(
            "CREATE INDEX ix_shd_12 ON shd (日期2)"),
        QStringLiteral(
            "CREATE INDEX ix_shd_13 ON shd (状态)"),
        QStringLiteral(
            "CREATE INDEX ix_shdsp_14 ON shdsp (送货单号)"),
        QStringLiteral(
            "CREATE INDEX ix_shdsp_15 ON shdsp (商品编号)"),
        QStringLiteral(
            "CREATE INDEX ix_shdsp_16 ON shdsp (订单号)"),
        QStringLiteral(
            "CREATE INDEX ix_shdsp_17 ON shdsp (入库单号)"),
        QStringLiteral(
            "CREATE INDEX ix_cust_sp_18 ON cust_sp (客户名称, 商品编号)"),
        QStringLiteral(
            "CREATE INDEX ix_xdm_19 ON xdm (订单号)"),
        QStringLiteral(
            "CREATE INDEX ix_xdm_20 ON xdm (客户名称)"),
        QStringLiteral(
            "CREATE INDEX ix_xdd_21 ON xdd (订单号)"),
        QStringLiteral(
            "CREATE INDEX ix_xdd_22 ON xdd (产品编号)"),
        QStringLiteral(
            "CREATE INDEX ix_cginM_23 ON cginM (订单号)"),
        QStringLiteral(
            "CREATE INDEX ix_cginD_24 ON cginD (订单号)"),
        QStringLiteral(
            "CREATE INDEX ix_cginD_25 ON cginD (产品编号)"),
        QStringLiteral(
            "CREATE INDEX ix_xzcp_26 ON xzcp (商品编号)"),
        QStringLiteral(
            "CREATE INDEX ix_hztemp_27 ON hztemp (客户名称)"),
        // The register's first list is the newest notes by date, then number.
        QStringLiteral(
            "CREATE INDEX ix_shd_28 ON shd (日期, 送货单号)"),
        QStringLiteral(
            "CREATE VIEW dd AS "
            "SELECT l.订单号, l.产品编号, l.产品名称, l.规格, l.颜色, l.项次, l.产品料号, l.单位, "
            "       COALESCE(l.数量, 0) - COALESCE(l.送货数量, 0) AS 数量, "
            "       COALESCE(p.售价, l.单价) AS 售价, COALESCE(p.售价2, l.单价) AS 售价2, COALESCE(p.售价3, l.单价) AS 售价3, COALESCE(p.售价4, l.单价) AS 售价4, COALESCE(p.售价5, l.单价) AS 售价5, COALESCE(p.售价6, l.单价) AS 售价6, COALESCE(p.售价7, l.单价) AS 售价7, COALESCE(p.售价8, l.单价) AS 售价8, COALESCE(p.售价9, l.单价) AS 售价9, COALESCE(p.售价10, l.单价) AS 售价10, "
            "       p.进价, h.客户名称, l.备注, l.数量 AS 订单数量, l.选择 "
            "FROM xdd l "
            "LEFT JOIN xdm h ON h.ID = (SELECT MIN(x.ID) FROM xdm x WHERE x.订单号 = l.订单号) "
            "LEFT JOIN sp p ON p.编号 = (SELECT MIN(s.编号) FROM sp s WHERE s.商品编号 = l.产品编号)"),
        QStringLiteral(
            "CREATE VIEW rk AS "
            "SELECT l.订单号, l.产品编号, l.产品名称 AS 名称, l.规格 AS 规格型号, l.颜色, l.类别, l.产地, l.单位, "
            "       COALESCE(l.数量, 0) - COALESCE(l.送货数量, 0) AS 数量, "
            "       COALESCE(p.售价, l.单价) AS 售价, COALESCE(p.售价2, l.单价) AS 售价2, COALESCE(p.售价3, l.单价) AS 售价3, COALESCE(p.售价4, l.单价) AS 售价4, COALESCE(p.售价5, l.单价) AS 售价5, COALESCE(p.售价6, l.单价) AS 售价6, COALESCE(p.售价7, l.单价) AS 售价7, COALESCE(p.售价8, l.单价) AS 售价8, COALESCE(p.售价9, l.单价) AS 售价9, COALESCE(p.售价10, l.单价) AS 售价10, "
            "       COALESCE(p.进价, l.单价) AS 进价, l.备注, l.数量 AS 订单数量, l.选择 "
            "FROM cginD l "
            "LEFT JOIN sp p ON p.编号 = (SELECT MIN(s.编号) FROM sp s WHERE s.商品编号 = l.产品编号)"),
    } + PartyListSchema::statements();
    // Returns a reference to that one static list, which lives until the program ends, so callers
    // may loop over it directly.
    return list;
}
