/*
 * Fills the database with random but consistent demo data: products with ten price levels, a
 * customer tree, open sales orders, goods receipts and delivery notes with running customer
 * balances. One Generator runs the steps in a fixed order inside one transaction; products and
 * customers are kept in memory so later steps can price lines and track balances without reading
 * them back. All randomness comes from one seeded mt19937, so a seed and scale repeat the same
 * picks, while dates are taken relative to today. Progress goes to the optional callback as a
 * percentage.
 */
#include "core/sample/SampleData.h"

#include "core/common/AmountInWords.h"
#include "core/common/DateTexts.h"
#include "core/common/PinyinInitials.h"
#include "core/common/ReadingInitials.h"
#include "core/common/Rounding.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "core/delivery/NoteStatus.h"

#include <QDate>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <random>

namespace SampleData {

namespace {

// Splits a space-separated UTF-8 word list; doubled spaces give no empty words.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

struct Product
{
    QString code, name, spec, unit, category, barcode;
    // prices[k] is the price of level k+1 (售价, 售价2 … 售价10), bound to :p1..:p10.
    double prices[10];
    double cost;
};

struct Customer
{
    QString name, code, priceLevel;
    // Running balance owed, advanced note by note in makeNotes and written to cust at the end.
    double balance = 0;
};

class Generator
{
public:
    Generator(const QSqlDatabase &db, const Scale &scale, unsigned seed, const std::function<void(int)> &progress)
        : m_db(db), m_scale(scale), m_rng(seed), m_progress(progress) {}

    void run()
    {
        // Orders and notes pick from m_products and m_customers, so the first two steps must run
        // before them.
        TransactionGuard guard(m_db);
        makeProducts();
        report(20);
        makeCustomers();
        report(30);
        makeOrdersAndReceipts();
        report(40);
        makeNotes();
        // Progress 100 is reported only after the commit.
        guard.commit();
        report(100);
    }

private:
    // Both bounds are included.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    // The upper bound is excluded.
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_rng); }
    // The list must not be empty: uniform(0, -1) has no valid result.
    template <typename T> const T &pick(const QVector<T> &list) { return list.at(uniform(0, int(list.size()) - 1)); }
    const QString &pick(const QStringList &list) { return list.at(uniform(0, int(list.size()) - 1)); }
    void report(int percent)
    {
        if (m_progress)
            m_progress(percent);
    }

    static QString ean13(qint64 body12)
    {
        // E.g. body 690000000001: weights 1,3,1,3… from the left give 6 + 27 + 3 = 36, so the
        // check digit is (10 − 6) % 10 = 4 and the code is 6900000000014.
        QString digits = QStringLiteral("%1").arg(body12, 12, 10, QLatin1Char('0'));
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += digits.at(i).digitValue() * (i % 2 ? 3 : 1);
        return digits + QString::number((10 - sum % 10) % 10);
    }

    void makeProducts()
    {
        const QStringList materials = words("不锈钢 镀锌 碳钢 铝合金 铜 尼龙 塑料 实木 钢化 橡胶");
        const QStringList items = words("螺丝 螺母 垫片 膨胀螺栓 合页 拉手 导轨 角码 水管 弯头 阀门 胶带 纸箱 托盘 灯管 插座 开关 电线 扎带 油漆");
        const QStringList drinks = words("红苹果汁 橙汁 矿泉水 绿茶 乌龙茶 牛奶 酸奶 可乐 雪碧 椰汁");
        const QStringList units = words("个 件 箱 包 支 套 米 卷 瓶 桶");
        const QStringList categories = words("五金 建材 电工 包装 饮料 日用");
        QSqlQuery insert = Sql::prepare(m_db, QStringLiteral(
            "INSERT INTO sp (商品编号, 名称, 规格型号, 单位, 类别, 条码, 进价, 特价进价, 售价, 售价2, 售价3, 售价4, 售价5, "
            "售价6, 售价7, 售价8, 售价9, 售价10, 库存, 库存下限, 库存上限, 单位数量, 拼音码, 拼音首字母, 产地) "
            "VALUES (:code, :name, :spec, :unit, :cat, :bar, :cost, :special, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, "
            ":p10, :stock, :low, :high, :pieces, :py, :pyr, :origin)"));
        const QStringList origins = words("广东佛山 浙江温州 江苏苏州 山东临沂 河北邯郸 福建泉州");
        for (int i = 1; i <= m_scale.products; ++i) {
            Product p;
            p.code = QStringLiteral("SP%1").arg(i, 6, 10, QLatin1Char('0'));
            // About one product in ten is a drink.
            const bool drink = uniform(0, 9) == 0;
            if (drink) {
                // E.g. 橙汁350ml with spec 12瓶/箱: volumes run 100–1000 ml in steps of 50 and boxes
                // hold 6, 12, 18 or 24.
                p.name = pick(drinks) + QString::number(uniform(2, 20) * 50) + QStringLiteral("ml");
                p.spec = QStringLiteral("%1瓶/箱").arg(uniform(1, 4) * 6);
                p.category = QStringLiteral("饮料");
            } else {
                p.name = pick(materials) + pick(items);
                // E.g. M8×25: a size of 3–24 by a length of 5–150 in steps of 5.
                p.spec = QStringLiteral("M%1×%2").arg(uniform(3, 24)).arg(uniform(1, 30) * 5);
                p.category = pick(categories);
            }
            p.unit = pick(units);
            // Codes and barcodes both follow i, so each is unique per product.
            p.barcode = ean13(690000000000LL + i);
            p.cost = round2(real(0.5, 300));
            for (int level = 0; level < 10; ++level)
                p.prices[level] = round2(p.cost * (1.6 - level * 0.05));
            insert.bindValue(QStringLiteral(":code"), p.code);
            insert.bindValue(QStringLiteral(":name"), p.name);
            insert.bindValue(QStringLiteral(":spec"), p.spec);
            insert.bindValue(QStringLiteral(":unit"), p.unit);
            insert.bindValue(QStringLiteral(":cat"), p.category);
            insert.bindValue(QStringLiteral(":bar"), p.barcode);
            insert.bindValue(QStringLiteral(":cost"), p.cost);
            // 特价进价 is nine tenths of the cost.
            insert.bindValue(QStringLiteral(":special"), round2(p.cost * 0.9));
            for (int level = 0; level < 10; ++level)
                insert.bindValue(QStringLiteral(":p%1").arg(level + 1), p.prices[level]);
            insert.bindValue(QStringLiteral(":stock"), double(uniform(0, 500)));
            insert.bindValue(QStringLiteral(":low"), 10.0);
            insert.bindValue(QStringLiteral(":high"), 400.0);
            insert.bindValue(QStringLiteral(":pieces"), double(uniform(1, 4) * 6));
            insert.bindValue(QStringLiteral(":py"), PinyinInitials::of(p.name));
            insert.bindValue(QStringLiteral(":pyr"), ReadingInitials::of(p.name));
            insert.bindValue(QStringLiteral(":origin"), pick(origins));
            Sql::execPrepared(insert);
            // Kept with its prices for pricing the order and note lines later.
            m_products.append(p);
        }
    }

    void makeCustomers()
    {
        const QStringList cities = words("广州 深圳 东莞 佛山 杭州 宁波 苏州 无锡 南京 上海 厦门 泉州 长沙 武汉 成都 重庆");
        const QStringList cores = words("宏达 鑫源 华美 永盛 金诚 恒通 锦程 利丰 新世纪 正大 福满 顺发 佳和 天成 瑞祥 博远");
        const QStringList trades = words("五金 建材 装饰 贸易 机电 包装 食品 电器 家具 商贸");
        const QStringList regions = words("华南客户 华东客户 西南客户 华中客户");
        const QStringList streets = words("人民路 解放路 中山路 建设路 工业大道 滨江路");
        const QStringList surnames = words("王 李 张 刘 陈 杨 黄 赵 吴 周");
        QVector<int> regionIds;
        for (const QString &region : regions) {
            // The four regions are roots (fatherid 0); their ids, read back with lastInsertId,
            // become the parents of ordinary customers.
            QSqlQuery q = Sql::exec(m_db, QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 拼音, 拼音首字母) "
                                                          "VALUES (0, :n, :py, :pyr)"),
                                    {{":n", region}, {":py", PinyinInitials::of(region)}, {":pyr", ReadingInitials::of(region)}});
            regionIds.append(q.lastInsertId().toInt());
        }
        QSqlQuery insert = Sql::prepare(m_db, QStringLiteral(
            "INSERT INTO cust (fatherid, 客户编号, 客户名称, 送货地址, 联系人, 联系电话, 手机, 拼音, 拼音首字母, 上欠金额, 客户价格, "
            "公司名称, 是否打印单价, 收款方式) VALUES (:father, :code, :name, :addr, :person, :tel, :mobile, :py, :pyr, 0, :level, "
            ":firm, 0, :pay)"));
        const QStringList payments = words("现金 月结 银行转账");
        QVector<int> ids;
        QSet<QString> usedNames;
        for (int i = 1; i <= m_scale.customers; ++i) {
            Customer c;
            const QString city = pick(cities);
            // Every third customer gets 商行, all others 有限公司.
            c.name = city + pick(cores) + pick(trades) + (i % 3 ? QStringLiteral("有限公司") : QStringLiteral("商行"));
            if (usedNames.contains(c.name))
                c.name += QString::number(i); // names are the link value of all customer data: keep them apart
            usedNames.insert(c.name);
            c.code = QStringLiteral("KH%1").arg(i, 5, 10, QLatin1Char('0'));
            // Customers only ever get 售价, 售价2 or 售价3, which makeNotes relies on when turning the
            // name into a price index.
            c.priceLevel = QStringLiteral("售价%1").arg(uniform(1, 3));
            // Every tenth customer is a branch of the one before it.
            const int father = (i % 10 == 0 && !ids.isEmpty()) ? ids.last() : regionIds.at(uniform(0, int(regionIds.size()) - 1));
            insert.bindValue(QStringLiteral(":father"), father);
            insert.bindValue(QStringLiteral(":code"), c.code);
            insert.bindValue(QStringLiteral(":name"), c.name);
            insert.bindValue(QStringLiteral(":addr"), city + pick(streets) + QString::number(uniform(1, 300)) + QStringLiteral("号"));
            insert.bindValue(QStringLiteral(":person"), pick(surnames) + (uniform(0, 1) ? QStringLiteral("先生") : QStringLiteral("女士")));
            insert.bindValue(QStringLiteral(":tel"), QStringLiteral("0%1-%2").arg(uniform(20, 799)).arg(uniform(10000000, 89999999)));
            insert.bindValue(QStringLiteral(":mobile"), QStringLiteral("13%1").arg(uniform(100000000, 999999999)));
            insert.bindValue(QStringLiteral(":py"), PinyinInitials::of(c.name));
            insert.bindValue(QStringLiteral(":pyr"), ReadingInitials::of(c.name));
            insert.bindValue(QStringLiteral(":level"), c.priceLevel);
            insert.bindValue(QStringLiteral(":firm"), QStringLiteral("公司名称1"));
            insert.bindValue(QStringLiteral(":pay"), pick(payments));
            Sql::execPrepared(insert);
            // ids keeps insertion order, so ids.last() is the customer inserted just before.
            ids.append(insert.lastInsertId().toInt());
            m_customers.append(c);
        }
    }

    void makeOrdersAndReceipts()
    {
        const QDate today = QDate::currentDate();
        QSqlQuery head = Sql::prepare(m_db, QStringLiteral(
            "INSERT INTO xdm (订单号, 状态, 订单日期, 送货日期, 客户编号, 客户名称, 付款方式, 订单金额) "
            "VALUES (:no, :state, :d1, :d2, :code, :name, '月结', :sum)"));
        QSqlQuery line = Sql::prepare(m_db, QStringLiteral(
            "INSERT INTO xdd (订单号, 产品编号, 产品名称, 规格, 单位, 数量, 单价, 金额, 送货数量, 剩余数量) "
            "VALUES (:no, :code, :name, :spec, :unit, :qty, :price, :amount, 0, :qty2)"));
        for (int i = 1; i <= m_scale.orders && !m_customers.isEmpty(); ++i) {
            // Orders and receipts each number from 000001.
            const QString number = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
            const Customer &c = pick(m_customers);
            double sum = 0;
            const int lines = uniform(1, 4);
            for (int l = 0; l < lines; ++l) {
                const Product &p = pick(m_products);
                const double qty = uniform(5, 200);
                // Order lines use 售价 (prices[0]) whatever the customer's own level.
                const double amount = round2(qty * p.prices[0]);
                sum += amount;
                line.bindValue(QStringLiteral(":no"), number);
                line.bindValue(QStringLiteral(":code"), p.code);
                line.bindValue(QStringLiteral(":name"), p.name);
                line.bindValue(QStringLiteral(":spec"), p.spec);
                line.bindValue(QStringLiteral(":unit"), p.unit);
                line.bindValue(QStringLiteral(":qty"), qty);
                line.bindValue(QStringLiteral(":price"), p.prices[0]);
                line.bindValue(QStringLiteral(":amount"), amount);
                // 送货数量 0 and 剩余数量 equal to the quantity leave every generated order fully open for
                // the order picker.
                line.bindValue(QStringLiteral(":qty2"), qty);
                Sql::execPrepared(line);
            }
            // Lines go in before the header; the header total is the sum of the rounded line
            // amounts.
            const QDate date = today.addDays(-uniform(0, 90));
            head.bindValue(QStringLiteral(":no"), number);
            // About half the orders are 已审核; the rest get no state text.
            head.bindValue(QStringLiteral(":state"), uniform(0, 1) ? QStringLiteral("已审核") : QString());
            head.bindValue(QStringLiteral(":d1"), date.toString(Qt::ISODate));
            head.bindValue(QStringLiteral(":d2"), date.addDays(7).toString(Qt::ISODate));
            head.bindValue(QStringLiteral(":code"), c.code);
            head.bindValue(QStringLiteral(":name"), c.name);
            head.bindValue(QStringLiteral(":sum"), round2(sum));
            Sql::execPrepared(head);
        }
        const QStringList suppliers = words("佛山五金制品厂 温州紧固件有限公司 苏州包装材料厂 临沂建材批发部");
        QSqlQuery rhead = Sql::prepare(m_db, QStringLiteral(
            "INSERT INTO cginM (订单号, 状态, 订单日期, 到货日期, 供应商名称, 付款方式, 订单金额) "
            "VALUES (:no, :state, :d1, :d1, :supplier, '月结', :sum)"));
        QSqlQuery rline = Sql::prepare(m_db, QStringLiteral(
            "INSERT INTO cginD (订单号, 产品编号, 产品名称, 规格, 单位, 数量, 单价, 金额, 送货数量, 剩余数量) "
            "VALUES (:no, :code, :name, :spec, :unit, :qty, :price, :amount, 0, :qty2)"));
        for (int i = 1; i <= m_scale.receipts && !m_products.isEmpty(); ++i) {
            const QString number = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
            double sum = 0;
            const int lines = uniform(1, 4);
            for (int l = 0; l < lines; ++l) {
                const Product &p = pick(m_products);
                const double qty = uniform(10, 500);
                // Receipt lines are priced at cost; stock was set directly in makeProducts and
                // these receipts do not change it.
                const double amount = round2(qty * p.cost);
                sum += amount;
                rline.bindValue(QStringLiteral(":no"), number);
                rline.bindValue(QStringLiteral(":code"), p.code);
                rline.bindValue(QStringLiteral(":name"), p.name);
                rline.bindValue(QStringLiteral(":spec"), p.spec);
                rline.bindValue(QStringLiteral(":unit"), p.unit);
                rline.bindValue(QStringLiteral(":qty"), qty);
                rline.bindValue(QStringLiteral(":price"), p.cost);
                rline.bindValue(QStringLiteral(":amount"), amount);
                rline.bindValue(QStringLiteral(":qty2"), qty);
                Sql::execPrepared(rline);
            }
            // :d1 appears twice in the statement, so 订单日期 and 到货日期 get the same day.
            rhead.bindValue(QStringLiteral(":no"), number);
            rhead.bindValue(QStringLiteral(":state"), uniform(0, 1) ? QStringLiteral("已审核") : QString());
            rhead.bindValue(QStringLiteral(":d1"), today.addDays(-uniform(0, 90)).toString(Qt::ISODate));
            rhead.bindValue(QStringLiteral(":supplier"), pick(suppliers));
            rhead.bindValue(QStringLiteral(":sum"), round2(sum));
            Sql::execPrepared(rhead);
        }
    }

    void makeNotes()
    {
        if (m_customers.isEmpty() || m_products.isEmpty())
            return;
        // Printed and paid notes are the most common.
        const QStringList statuses = {NoteStatus::printed, NoteStatus::printed, NoteStatus::signedBack,
                                      NoteStatus::paid,    NoteStatus::paid,    NoteStatus::posted,
                                      NoteStatus::voided,  NoteStatus::outsourced, NoteStatus::unprinted};
        // A note's vehicle and salesman are picked independently of its customer.
        const QStringList vehicles = words("送货车1 送货车2 自提");
        const QStringList salesmen = words("王强 李娜 张伟");
        QSqlQuery head = Sql::prepare(m_db, QStringLiteral(
            "INSERT INTO shd (送货单号, 客户名称, 客户编号, 送货车牌, 业务员, 收款方式, 录入人员, 录入时间, 日期, 日期2, "
            "总金额, 大写金额, 上欠金额, 本次收款, 累计欠款, 状态, 客户价格, 选择) VALUES (:no, :cust, :code, :car, :man, '月结', "
            "'Admin', :entered, :datetext, :date, :total, :words, :before, :paid, :after, :state, :level, 0)"));
        QSqlQuery line = Sql::prepare(m_db, QStringLiteral(
            "INSERT INTO shdsp (id, 送货单号, 客户名称, 商品编号, 名称, 规格型号, 单位, 类别, 条码, 数量, 售价, 金额, 其它1, 其它3) "
            "VALUES (:id, :no, :cust, :code, :name, :spec, :unit, :cat, :bar, :qty, :price, :amount, :level, :cost)"));
        // Notes run over the last years in date order, numbered per month.
        const QDate today = QDate::currentDate();
        // qMax keeps at least one year of history even for a scale of 0 years.
        const QDate first = today.addYears(-qMax(1, m_scale.years));
        const qint64 span = first.daysTo(today);
        QString month;
        int counter = 0;
        for (int i = 0; i < m_scale.notes; ++i) {
            // Dates spread evenly and never go back: over a span of 730 days with 1000 notes, note
            // 500 falls on day 365; qMax avoids dividing by zero.
            const QDate date = first.addDays(span * i / qMax(1, m_scale.notes));
            const QString prefix = date.toString(QStringLiteral("yyyyMM"));
            // Because dates never decrease, a month's notes are contiguous and the counter
            // restarts at 1 when the month changes, so the third note of a month is yyyyMM0003.
            counter = prefix == month ? counter + 1 : 1;
            month = prefix;
            const QString number = prefix + QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0'));
            // A reference, so the balance held in m_customers advances with each note.
            Customer &c = m_customers[uniform(0, int(m_customers.size()) - 1)];
            // "售价2".mid(2) is "2", giving index 1 into prices.
            const int level = c.priceLevel.mid(2).toInt() - 1;
            double total = 0;
            const int lines = uniform(1, m_scale.maxLinesPerNote);
            for (int l = 0; l < lines; ++l) {
                const Product &p = pick(m_products);
                const double qty = uniform(1, 50);
                const double amount = round2(qty * p.prices[level]);
                total += amount;
                // Line ids restart at 1 within each note.
                line.bindValue(QStringLiteral(":id"), l + 1);
                line.bindValue(QStringLiteral(":no"), number);
                line.bindValue(QStringLiteral(":cust"), c.name);
                line.bindValue(QStringLiteral(":code"), p.code);
                line.bindValue(QStringLiteral(":name"), p.name);
                line.bindValue(QStringLiteral(":spec"), p.spec);
                line.bindValue(QStringLiteral(":unit"), p.unit);
                line.bindValue(QStringLiteral(":cat"), p.category);
                line.bindValue(QStringLiteral(":bar"), p.barcode);
                line.bindValue(QStringLiteral(":qty"), qty);
                line.bindValue(QStringLiteral(":price"), p.prices[level]);
                line.bindValue(QStringLiteral(":amount"), amount);
                line.bindValue(QStringLiteral(":level"), c.priceLevel);
                line.bindValue(QStringLiteral(":cost"), p.cost);
                Sql::execPrepared(line);
            }
            total = round2(total);
            const QString state = pick(statuses);
            // One note in four is paid in full; the rest are left unpaid.
            const double paid = uniform(0, 3) == 0 ? total : 0.0;
            const double before = c.balance;
            const double after = round2(before + total - paid);
            // A voided note still records its before and after amounts but does not carry them
            // into the customer's balance.
            if (state != NoteStatus::voided)
                c.balance = after;
            head.bindValue(QStringLiteral(":no"), number);
            head.bindValue(QStringLiteral(":cust"), c.name);
            head.bindValue(QStringLiteral(":code"), c.code);
            head.bindValue(QStringLiteral(":car"), pick(vehicles));
            head.bindValue(QStringLiteral(":man"), pick(salesmen));
            head.bindValue(QStringLiteral(":entered"), date.toString(Qt::ISODate) + QStringLiteral(" 10:00:00"));
            head.bindValue(QStringLiteral(":datetext"), DateTexts::noteDate(date));
            head.bindValue(QStringLiteral(":date"), date.toString(Qt::ISODate));
            head.bindValue(QStringLiteral(":total"), total);
            head.bindValue(QStringLiteral(":words"), AmountInWords::withCurrencyPrefix(total));
            head.bindValue(QStringLiteral(":before"), before);
            head.bindValue(QStringLiteral(":paid"), paid);
            head.bindValue(QStringLiteral(":after"), after);
            head.bindValue(QStringLiteral(":state"), state);
            head.bindValue(QStringLiteral(":level"), c.priceLevel);
            Sql::execPrepared(head);
            // Every 5000 notes the progress moves through 40–95.
            if (i % 5000 == 0)
                report(40 + int(55LL * i / m_scale.notes));
        }
        // Names were kept unique in makeCustomers, so each update reaches one customer.
        QSqlQuery balance = Sql::prepare(m_db, QStringLiteral("UPDATE cust SET 上欠金额 = :b WHERE 客户名称 = :n"));
        for (const Customer &c : std::as_const(m_customers)) {
            balance.bindValue(QStringLiteral(":b"), c.balance);
            balance.bindValue(QStringLiteral(":n"), c.name);
            Sql::execPrepared(balance);
        }
        // The counter holds the next number to hand out.
        if (month == today.toString(QStringLiteral("yyyyMM")))
            Sql::exec(m_db, QStringLiteral("UPDATE djno SET 送货单日期 = :m, 送货单号 = :n"), {{":m", month}, {":n", counter + 1}});
    }

    QSqlDatabase m_db;
    Scale m_scale;
    // Seeded once by the caller, so the sequence of picks depends only on the seed and the order
    // of calls.
    std::mt19937 m_rng;
    std::function<void(int)> m_progress;
    QVector<Product> m_products;
    QVector<Customer> m_customers;
};

} // namespace

void generate(const QSqlDatabase &db, const Scale &scale, unsigned seed, const std::function<void(int)> &progress)
{
    // A fresh Generator per call, so nothing carries over between runs.
    Generator(db, scale, seed, progress).run();
}

} // namespace SampleData
