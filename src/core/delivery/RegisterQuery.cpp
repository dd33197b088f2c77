#include "core/delivery/RegisterQuery.h"

#include "core/common/CoreError.h"
#include "core/db/ScaleIndexes.h"
#include "core/db/Sql.h"
#include "core/db/TrigramIndex.h"

#include <QRegularExpression>

#include <optional>

QString BoundSql::fullText() const
{
    QString text = sql;
    if (!orderBy.isEmpty())
        text += QStringLiteral(" ORDER BY ") + orderBy;
    if (limit > 0)
        text += QStringLiteral(" LIMIT %1").arg(limit);
    return text;
}

namespace RegisterQuery {

namespace {

QString like(const QString &text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

struct Column
{
    const char *param;
    QString name;
};

// The twelve columns of the free-text search, with their parameter names.
const QList<Column> &searchColumns()
{
    static const QList<Column> columns = {
        {":rq", QStringLiteral("日期")},       {":sno", QStringLiteral("送货单号")},
        {":khmc", QStringLiteral("客户名称")}, {":zt", QStringLiteral("状态")},
        {":qhry", QStringLiteral("签回人员")}, {":shcp", QStringLiteral("送货车牌")},
        {":shdz", QStringLiteral("送货地址")}, {":lxdh", QStringLiteral("联系电话")},
        {":kdry", QStringLiteral("开单人员")}, {":ywy", QStringLiteral("业务员")},
        {":lrry", QStringLiteral("录入人员")}, {":bz", QStringLiteral("备注")},
    };
    return columns;
}

const TrigramIndex &noteIndex()
{
    static const TrigramIndex index = [] {
        QStringList names;
        for (const Column &column : searchColumns())
            names << column.name;
        return TrigramIndex(QStringLiteral("shd_search"), QStringLiteral("shd"), QStringLiteral("psid"), names);
    }();
    return index;
}

const TrigramIndex &lineIndex()
{
    static const TrigramIndex index(QStringLiteral("shdsp_search"), QStringLiteral("shdsp"), QStringLiteral("spid"),
                                    {QStringLiteral("商品编号"), QStringLiteral("名称"), QStringLiteral("规格型号")});
    return index;
}

// The phrase for the index, or empty when the plain LIKE scan must do (other drivers, no index,
// short text, wildcards).
QString indexedPhrase(const TrigramIndex &index, const QString &text, const QSqlDatabase &db)
{
    const QString phrase = TrigramIndex::matchPhrase(text);
    if (phrase.isEmpty() || !index.isCurrent(db))
        return {};
    return phrase;
}

// Both ends or none: a single date limits nothing.
std::optional<std::pair<QDate, QDate>> dateRange(const RegisterFilter &filter)
{
    const QDate from = parseDate(filter.dateFrom);
    const QDate to = parseDate(filter.dateTo);
    if (filter.dateFrom.isEmpty() || filter.dateTo.isEmpty() || !from.isValid() || !to.isValid())
        return std::nullopt;
    return std::make_pair(from, to);
}

// Files made or upgraded by this version keep them; other engines or older files sum and scan rows.
using ScaleIndexes::hasCustomerTotals;

bool fewerShortMatchesThan(const QSqlDatabase &db, const QString &piece, int limit)
{
    const QVariant found = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT rowid FROM %1 WHERE %1 MATCH :piece "
                                                          "LIMIT %2)")
                                               .arg(ScaleIndexes::shortNoteSearch)
                                               .arg(limit),
                                       {{":piece", piece}});
    return found.toInt() < limit;
}

// The count and sums of the notes of the names the condition picks out of the per-customer totals.
std::shared_ptr<const BoundSql> customerSums(const QString &condition, const QString &param, const QVariant &value)
{
    auto sums = std::make_shared<BoundSql>();
    sums->sql = QStringLiteral("SELECT SUM(单数), SUM(总金额), SUM(本次收款) FROM %1 WHERE %2")
                    .arg(ScaleIndexes::customerTotals, condition);
    if (!param.isEmpty())
        sums->bind(param, value);
    return sums;
}

// With nothing but a customer or no filter at all, the per-customer totals give the footer.
std::shared_ptr<const BoundSql> summarySums(const RegisterFilter &filter)
{
    if (!filter.freeText.isEmpty() || !filter.status.isEmpty() || !filter.vehicle.isEmpty() || !filter.signer.isEmpty()
        || !filter.maker.isEmpty() || !filter.salesman.isEmpty() || !filter.payment.isEmpty() || dateRange(filter))
        return nullptr;
    if (filter.customerPicked && !filter.customer.isEmpty())
        return customerSums(QStringLiteral("客户名称 = :skh"), QStringLiteral(":skh"), filter.customer);
    if (!filter.customer.isEmpty())
        return customerSums(QStringLiteral("客户名称 LIKE :skh"), QStringLiteral(":skh"), like(filter.customer));
    // Every note with a customer, and those without one where any of the twelve columns is set.
    QStringList others;
    for (const Column &column : searchColumns()) {
        if (column.name != QStringLiteral("送货单号"))
            others << column.name;
    }
    const QString nameless =
        QStringLiteral("FROM shd WHERE 客户名称 IS NULL AND (送货单号 IS NOT NULL OR COALESCE(%1) IS NOT NULL)")
            .arg(others.join(QStringLiteral(", ")));
    auto sums = std::make_shared<BoundSql>();
    sums->sql = QStringLiteral("SELECT COALESCE((SELECT SUM(单数) FROM %1), 0) + (SELECT COUNT(*) %2), "
                               "COALESCE((SELECT SUM(总金额) FROM %1), 0) + COALESCE((SELECT SUM(总金额) %2), 0), "
                               "COALESCE((SELECT SUM(本次收款) FROM %1), 0) + COALESCE((SELECT SUM(本次收款) %2), 0)")
                    .arg(ScaleIndexes::customerTotals, nameless);
    return sums;
}

// The index's share of the step's progress, under its own task.
std::function<void(qint64, qint64)> reportAs(const StepProgress &progress, const QString &task)
{
    return [progress, task](qint64 done, qint64 total) {
        if (progress)
            progress(task, done, total);
    };
}

} // namespace

QStringList customerNames(const QSqlDatabase &db)
{
    const QString sql = hasCustomerTotals(db)
                            ? QStringLiteral("SELECT 客户名称 FROM %1 ORDER BY 客户名称").arg(ScaleIndexes::customerTotals)
                            : QStringLiteral("SELECT DISTINCT 客户名称 FROM shd WHERE 客户名称 IS NOT NULL ORDER BY 客户名称");
    QStringList names;
    QSqlQuery query = Sql::exec(db, sql);
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QStringList freeTextColumns()
{
    QStringList names;
    for (const Column &column : searchColumns())
        names << column.name;
    return names;
}

bool ensureIndexes(const QSqlDatabase &db, const StepProgress &progress)
{
    return noteIndex().ensure(db, reportAs(progress, QStringLiteral("正在建立送货单的搜索索引…")))
           && lineIndex().ensure(db, reportAs(progress, QStringLiteral("正在建立送货单明细的搜索索引…")));
}

QString noteColumns(const QString &prefix)
{
    static const QStringList columns = {
        QStringLiteral("选择"), QStringLiteral("日期"), QStringLiteral("日期2"), QStringLiteral("送货单号"),
        QStringLiteral("客户名称"), QStringLiteral("状态"), QStringLiteral("上欠金额"), QStringLiteral("总金额"),
        QStringLiteral("本次收款"), QStringLiteral("累计欠款"), QStringLiteral("签回人员"), QStringLiteral("签回时间"),
        QStringLiteral("送货车牌"), QStringLiteral("送货地址"), QStringLiteral("收款方式"), QStringLiteral("发货方式"),
        QStringLiteral("联系电话"), QStringLiteral("开票方式"), QStringLiteral("业务员"), QStringLiteral("录入人员"),
        QStringLiteral("录入时间"), QStringLiteral("客户编号"), QStringLiteral("订单号码"), QStringLiteral("备注"),
        QStringLiteral("psid"), QStringLiteral("fatherid"), QStringLiteral("联系人"), QStringLiteral("手机"),
        QStringLiteral("传真"), QStringLiteral("采购单号"), QStringLiteral("开单人员"), QStringLiteral("大写金额"),
        QStringLiteral("已收金额"), QStringLiteral("欠款金额"), QStringLiteral("预存金额"), QStringLiteral("格式名称"),
        QStringLiteral("客户价格"), QStringLiteral("其它1"), QStringLiteral("其它2"), QStringLiteral("其它3"),
        QStringLiteral("不打印金额")};
    QStringList qualified;
    for (const QString &column : columns)
        qualified << prefix + column;
    return qualified.join(QStringLiteral(", "));
}

QDate parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?(\\s.*)?$"));
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (match.hasMatch())
        return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (trimmed.size() == 8)
        return QDate::fromString(trimmed, QStringLiteral("yyyyMMdd"));
    return QDate();
}

BoundSql where(const RegisterFilter &filter, const QSqlDatabase &db, bool everyMatch)
{
    BoundSql clause;
    QStringList parts;
    const QList<Column> &columns = searchColumns();
    // A filter on one of the twelve columns only passes notes where that column is not null.
    const bool someColumnTested = !filter.customer.isEmpty() || !filter.status.isEmpty() || !filter.vehicle.isEmpty()
                                  || !filter.signer.isEmpty() || !filter.maker.isEmpty() || !filter.salesman.isEmpty();
    if (filter.freeText.isEmpty()) {
        // "%%" matches any non-null value: the same rows, without twelve pattern tests per note. The
        // number alone decides for nearly every note, and an index holding it answers without the row.
        if (!someColumnTested) {
            QStringList others;
            for (const Column &column : columns) {
                if (column.name != QStringLiteral("送货单号"))
                    others << column.name;
            }
            parts << QStringLiteral("(送货单号 IS NOT NULL OR COALESCE(%1) IS NOT NULL)")
                         .arg(others.join(QStringLiteral(", ")));
        }
    } else {
        // The index narrows to the candidate notes; the LIKE tests keep exactly the rows of the plain scan.
        // A text in thousands of notes is found sooner by the ordered scan, which stops at the first page.
        const QString phrase = indexedPhrase(noteIndex(), filter.freeText, db);
        const QString piece = phrase.isEmpty() && hasCustomerTotals(db) ? ScaleIndexes::shortMatch(filter.freeText)
                                                                         : QString();
        // Whether the index's answer is already exactly the LIKE tests' (a note's twelve columns each
        // in pieces of their own, for a text the pieces hold as it is).
        bool checked = false;
        if (!phrase.isEmpty() && (everyMatch || noteIndex().fewerMatchesThan(db, phrase, 5000))) {
            parts << QStringLiteral("(psid IN (%1))").arg(noteIndex().keysMatching(QStringLiteral(":ft")));
            clause.bind(QStringLiteral(":ft"), phrase);
        } else if (!piece.isEmpty() && (everyMatch || fewerShortMatchesThan(db, piece, 5000))) {
            // One or two characters: the index of short pieces, on the same terms.
            parts << QStringLiteral("(psid IN (SELECT rowid FROM %1 WHERE %1 MATCH :fp))").arg(ScaleIndexes::shortNoteSearch);
            clause.bind(QStringLiteral(":fp"), piece);
            checked = ScaleIndexes::shortMatchIsExact(filter.freeText);
        }
        if (!checked) {
            QStringList tests;
            for (const Column &column : columns) {
                tests << QStringLiteral("%1 LIKE %2").arg(column.name, QLatin1String(column.param));
                clause.bind(QLatin1String(column.param), like(filter.freeText));
            }
            parts << QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        }
    }

    // The end day is counted whole even when 日期2 carries a time.
    if (const auto range = dateRange(filter)) {
        parts << QStringLiteral("(日期2 >= :srq) AND (日期2 < :trq)");
        clause.bind(QStringLiteral(":srq"), range->first.toString(Qt::ISODate));
        clause.bind(QStringLiteral(":trq"), range->second.addDays(1).toString(Qt::ISODate));
    }

    const auto optional = [&](const QString &text, const QString &column, const QString &param) {
        if (text.isEmpty())
            return;
        parts << QStringLiteral("(%1 LIKE %2)").arg(column, param);
        clause.bind(param, like(text));
    };
    if (filter.customerPicked && !filter.customer.isEmpty()) {
        parts << QStringLiteral("(客户名称 = :skh)");
        clause.bind(QStringLiteral(":skh"), filter.customer);
    } else if (!filter.customer.isEmpty() && hasCustomerTotals(db)) {
        // Every note's customer is among the names in use: testing the names instead of the notes keeps
        // the LIKE and lets the index fetch just the notes of the names that match.
        parts << QStringLiteral("(客户名称 IN (SELECT 客户名称 FROM %1 WHERE 客户名称 LIKE :skh))")
                     .arg(ScaleIndexes::customerTotals);
        clause.bind(QStringLiteral(":skh"), like(filter.customer));
    } else {
        optional(filter.customer, QStringLiteral("客户名称"), QStringLiteral(":skh"));
    }
    optional(filter.vehicle, QStringLiteral("送货车牌"), QStringLiteral(":scp"));
    optional(filter.status, QStringLiteral("状态"), QStringLiteral(":szt"));
    optional(filter.signer, QStringLiteral("签回人员"), QStringLiteral(":sqh"));
    optional(filter.maker, QStringLiteral("开单人员"), QStringLiteral(":skd"));
    optional(filter.salesman, QStringLiteral("业务员"), QStringLiteral(":syw"));
    optional(filter.payment, QStringLiteral("收款方式"), QStringLiteral(":sk"));

    clause.sql = parts.join(QStringLiteral(" AND "));
    return clause;
}

BoundSql filter(const RegisterFilter &filter, const QSqlDatabase &db)
{
    BoundSql query = where(filter, db);
    const QString condition = query.sql;
    query.keySql = QStringLiteral("SELECT psid FROM shd WHERE ") + query.sql;
    query.sql = QStringLiteral("SELECT %1 FROM shd WHERE ").arg(noteColumns()) + query.sql;
    // psid breaks ties between notes that share a number, so paging is stable.
    query.orderBy = QStringLiteral("送货单号 DESC, psid DESC");
    query.sums = summarySums(filter);
    if (!query.sums && !filter.freeText.isEmpty()) {
        // Summing every match reads just the notes the index names, even where the list walks the
        // numbers because its first page comes sooner that way.
        const BoundSql every = where(filter, db, true);
        if (every.sql != condition) {
            auto rows = std::make_shared<BoundSql>(every);
            rows->sql = QStringLiteral("SELECT 总金额, 本次收款 FROM shd WHERE ") + every.sql;
            query.rowsToSum = rows;
        }
    }
    return query;
}

BoundSql productSearch(const QString &text, const QSqlDatabase &db)
{
    BoundSql query;
    // SQLite keeps the order of a CROSS JOIN: scanning the lines once beats probing them per note. Without
    // a connection the statement is the plain one, for either engine: the server knows no CROSS JOIN … ON.
    const bool sqlite = db.isValid() && db.driverName() == QLatin1String("QSQLITE");
    // The index narrows to the candidate lines; the LIKE tests keep exactly the rows of the plain scan.
    const QString phrase = indexedPhrase(lineIndex(), text, db);
    const QString narrowed = phrase.isEmpty() ? QString()
                                              : QStringLiteral("shdsp.spid IN (%1) AND ")
                                                    .arg(lineIndex().keysMatching(QStringLiteral(":sptext")));
    query.sql = QStringLiteral(
        "SELECT %2 FROM shdsp %1 shd ON shd.送货单号 = shdsp.送货单号 "
        "WHERE %3((shdsp.商品编号 LIKE :spno) OR (shdsp.名称 LIKE :mc) OR (shdsp.规格型号 LIKE :gg))")
        .arg(sqlite ? QStringLiteral("CROSS JOIN") : QStringLiteral("INNER JOIN"), noteColumns(QStringLiteral("shd.")),
             narrowed);
    if (!phrase.isEmpty())
        query.bind(QStringLiteral(":sptext"), phrase);
    query.orderBy = QStringLiteral("shd.送货单号 DESC, shd.psid DESC, shdsp.spid");
    query.bind(QStringLiteral(":spno"), like(text));
    query.bind(QStringLiteral(":mc"), like(text));
    query.bind(QStringLiteral(":gg"), like(text));
    return query;
}

BoundSql customerNotes(const QString &customerName, bool partialName)
{
    BoundSql query;
    const QString test = partialName ? QStringLiteral("LIKE") : QStringLiteral("=");
    query.sql = QStringLiteral("SELECT %1 FROM shd WHERE 客户名称 %2 :kh").arg(noteColumns(), test);
    query.orderBy = QStringLiteral("日期 DESC, 送货单号 DESC, psid DESC");
    query.bind(QStringLiteral(":kh"), customerName);
    query.sums = customerSums(QStringLiteral("客户名称 %1 :kh").arg(test), QStringLiteral(":kh"), customerName);
    return query;
}

BoundSql latest()
{
    BoundSql query;
    query.sql = QStringLiteral("SELECT %1 FROM shd").arg(noteColumns());
    query.orderBy = QStringLiteral("日期 DESC, 送货单号 DESC, psid DESC");
    query.limit = 200;
    return query;
}

BoundSql page(const BoundSql &list, int offset, int rows)
{
    BoundSql paged = list;
    paged.limit = 0;
    paged.sums.reset();
    paged.rowsToSum.reset();
    paged.keySql.clear();
    // Offsets are our own numbers, never user text.
    const QString window = QStringLiteral(" LIMIT %1 OFFSET %2").arg(rows).arg(offset);
    if (!list.keySql.isEmpty() && !list.orderBy.isEmpty()) {
        // Sorting and skipping keys the index holds is cheap; reading every candidate row is not.
        paged.sql = QStringLiteral("SELECT %1 FROM shd WHERE psid IN (%2 ORDER BY %3%4) ORDER BY %3")
                        .arg(noteColumns(), list.keySql, list.orderBy, window);
    } else {
        paged.sql = paged.fullText() + window;
    }
    paged.orderBy.clear();
    return paged;
}

QSqlQuery run(const QSqlDatabase &db, const BoundSql &statement)
{
    QSqlQuery query = Sql::prepare(db, statement.fullText());
    for (const auto &[name, value] : statement.values)
        query.bindValue(name, value);
    Sql::execPrepared(query);
    return query;
}

BoundSql totalsStatement(const QSqlDatabase &db, const BoundSql &listQuery)
{
    if (listQuery.sums && hasCustomerTotals(db))
        return *listQuery.sums;
    // A limited list sums only the rows it shows.
    const bool every = listQuery.rowsToSum && listQuery.limit <= 0;
    BoundSql sums = every ? *listQuery.rowsToSum : listQuery;
    sums.orderBy.clear();
    sums.sums.reset();
    sums.rowsToSum.reset();
    sums.keySql.clear();
    sums.sql = QStringLiteral("SELECT COUNT(*), SUM(总金额), SUM(本次收款) FROM (%1) AS listed")
                   .arg(listQuery.limit > 0 ? listQuery.fullText() : sums.sql);
    sums.limit = 0;
    return sums;
}

Totals totals(const QSqlDatabase &db, const BoundSql &listQuery)
{
    QSqlQuery query = run(db, totalsStatement(db, listQuery));
    Totals result;
    if (query.next()) {
        result.notes = query.value(0).toInt();
        result.delivered = Sql::toDouble(query.value(1));
        result.received = Sql::toDouble(query.value(2));
    }
    return result;
}

} // namespace RegisterQuery
