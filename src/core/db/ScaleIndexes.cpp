#include "core/db/ScaleIndexes.h"

#include "core/db/Dialect.h"
#include "core/db/Sql.h"

#include <QSqlQuery>

#include <algorithm>

namespace ScaleIndexes {

void addRegisterIndexes(const QSqlDatabase &db)
{
    // A customer's notes come out of these already in the order the register lists them, so the
    // first page of a customer with a hundred thousand notes reads two hundred of them.
    Sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ix_shd_customer_number ON shd (客户名称, 送货单号)"));
    Sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ix_shd_customer_date ON shd (客户名称, 日期, 送货单号)"));
    // A date range picks its numbers from the index alone; only the rows shown are read.
    Sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ix_shd_date_number ON shd (日期2, 送货单号)"));
    // The register panel's look-up lists step through these from value to value instead of reading
    // every note; notes without the value take no room in them.
    for (const char *column : {"送货车牌", "开单人员", "业务员", "收款方式", "签回人员"})
        Sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ix_shd_lookup_%1 ON shd (%1) WHERE %1 IS NOT NULL")
                          .arg(QString::fromUtf8(column)));
    // The narrower indexes these begin with would only cost space and writes.
    Sql::exec(db, QStringLiteral("DROP INDEX IF EXISTS ix_shd_11"));
    Sql::exec(db, QStringLiteral("DROP INDEX IF EXISTS ix_shd_12"));
}

namespace {

void addCustomerTotals(const QSqlDatabase &db)
{
    Sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (客户名称 TEXT NOT NULL PRIMARY KEY, 单数 INTEGER NOT NULL, "
                                 "总金额 REAL NOT NULL, 本次收款 REAL NOT NULL) WITHOUT ROWID")
                      .arg(customerTotals));
    // Notes without a customer name (null) have no row: no customer filter can match them.
    const auto add = [](const char *row) {
        return QStringLiteral("INSERT INTO %1 (客户名称, 单数, 总金额, 本次收款) "
                              "SELECT %2.客户名称, 1, COALESCE(%2.总金额, 0), COALESCE(%2.本次收款, 0) "
                              "WHERE %2.客户名称 IS NOT NULL "
                              "ON CONFLICT (客户名称) DO UPDATE SET 单数 = 单数 + 1, 总金额 = 总金额 + excluded.总金额, "
                              "本次收款 = 本次收款 + excluded.本次收款;")
            .arg(customerTotals, QLatin1String(row));
    };
    // A name whose last note goes is removed, so the table lists exactly the names in use.
    const auto remove = [](const char *row) {
        return QStringLiteral("UPDATE %1 SET 单数 = 单数 - 1, 总金额 = 总金额 - COALESCE(%2.总金额, 0), "
                              "本次收款 = 本次收款 - COALESCE(%2.本次收款, 0) WHERE 客户名称 = %2.客户名称; "
                              "DELETE FROM %1 WHERE 客户名称 = %2.客户名称 AND 单数 <= 0;")
            .arg(customerTotals, QLatin1String(row));
    };
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_insert AFTER INSERT ON shd BEGIN %2 END")
                      .arg(customerTotals, add("new")));
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_delete AFTER DELETE ON shd BEGIN %2 END")
                      .arg(customerTotals, remove("old")));
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_update AFTER UPDATE OF 客户名称, 总金额, 本次收款 ON shd "
                                 "BEGIN %2 %3 END")
                      .arg(customerTotals, remove("old"), add("new")));
    Sql::exec(db, QStringLiteral("DELETE FROM %1").arg(customerTotals));
    Sql::exec(db, QStringLiteral("INSERT INTO %1 (客户名称, 单数, 总金额, 本次收款) "
                                 "SELECT 客户名称, COUNT(*), COALESCE(SUM(总金额), 0), COALESCE(SUM(本次收款), 0) "
                                 "FROM shd WHERE 客户名称 IS NOT NULL GROUP BY 客户名称")
                      .arg(customerTotals));
}

// Every piece of two characters from each position of value (the last piece is one character),
// separated by blanks: a text of one or two characters lies in the value exactly when it begins one
// of them. json_each over a list as long as the value numbers the positions; triggers allow no
// recursive query.
QString piecesOf(const QString &value)
{
    return QStringLiteral("COALESCE((SELECT group_concat(substr(%1, key + 1, 2), ' ') FROM json_each('[' || "
                          "substr(replace(hex(zeroblob(length(%1))), '00', ',0'), 2) || ']')), '')")
        .arg(value);
}

QString documentOf(const QStringList &columns, const QString &row)
{
    QStringList pieces;
    for (const QString &column : columns)
        pieces << piecesOf(row + u'.' + column);
    return pieces.join(QStringLiteral(" || ' ' || "));
}

// The pieces the SQL above gives for one value, made here: for a million notes this is many times
// quicker than the engine's. The same pieces either way, so a trigger later removes exactly them.
QString piecesHere(const QString &value)
{
    // length() counts characters up to the first NUL.
    const qsizetype nul = value.indexOf(QChar(u'\0'));
    const QList<uint> characters = (nul < 0 ? value : value.left(nul)).toUcs4();
    const auto *data = reinterpret_cast<const char32_t *>(characters.constData());
    QStringList pieces;
    pieces.reserve(characters.size());
    for (qsizetype i = 0; i < characters.size(); ++i)
        pieces << QString::fromUcs4(data + i, std::min<qsizetype>(2, characters.size() - i));
    return pieces.join(u' ');
}

// Fills the index from the rows already there. A value stored as a BLOB, which SQL cuts by bytes,
// is left to the engine's own expression.
void fillShortSearch(const QSqlDatabase &db, const QString &name, const QString &table, const QString &key,
                     const QStringList &columns, const StepProgress &progress, const QString &task)
{
    const qint64 total = progress ? Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong() : 0;
    qint64 done = 0;
    if (progress)
        progress(task, 0, total);
    QStringList blobTests;
    for (const QString &column : columns)
        blobTests << QStringLiteral("typeof(%1) = 'blob'").arg(column);
    QSqlQuery rows = Sql::exec(db, QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                       .arg(key, columns.join(QStringLiteral(", ")),
                                            blobTests.join(QStringLiteral(" OR ")), table));
    QSqlQuery insert = Sql::prepare(db, QStringLiteral("INSERT INTO %1 (rowid, pieces) VALUES (:key, :pieces)").arg(name));
    QSqlQuery insertByEngine = Sql::prepare(db, QStringLiteral("INSERT INTO %1 (rowid, pieces) SELECT %2, %3 FROM %4 "
                                                               "WHERE %2 = :key")
                                                    .arg(name, key, documentOf(columns, table), table));
    const int width = int(columns.size());
    QStringList pieces;
    while (rows.next()) {
        if (progress && ++done % 10000 == 0)
            progress(task, done, total);
        if (rows.value(width + 1).toBool()) {
            insertByEngine.bindValue(QStringLiteral(":key"), rows.value(0));
            Sql::execPrepared(insertByEngine);
            continue;
        }
        pieces.clear();
        for (int i = 1; i <= width; ++i)
            pieces << (rows.isNull(i) ? QString() : piecesHere(rows.value(i).toString()));
        insert.bindValue(QStringLiteral(":key"), rows.value(0));
        insert.bindValue(QStringLiteral(":pieces"), pieces.join(u' '));
        Sql::execPrepared(insert);
    }
    if (progress)
        progress(task, done, total);
}

// A short-piece index over columns of table (key: its INTEGER PRIMARY KEY), kept by triggers.
void addShortSearch(const QSqlDatabase &db, const QString &name, const QString &table, const QString &key,
                    const QStringList &columns, const StepProgress &progress, const QString &task)
{
    // Contentless: only the pieces are kept; a removal hands back the row's old pieces. The tokenizer
    // folds case (beyond ASCII, so it may offer more rows than LIKE, never fewer).
    Sql::exec(db, QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(pieces, content='', columnsize=0, "
                                 "detail='none', prefix='1', tokenize='unicode61 remove_diacritics 0')")
                      .arg(name));
    const QString insert = QStringLiteral("INSERT INTO %1 (rowid, pieces) VALUES (new.%2, %3);")
                               .arg(name, key, documentOf(columns, QStringLiteral("new")));
    const QString remove = QStringLiteral("INSERT INTO %1 (%1, rowid, pieces) VALUES ('delete', old.%2, %3);")
                               .arg(name, key, documentOf(columns, QStringLiteral("old")));
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_insert AFTER INSERT ON %2 BEGIN %3 END")
                      .arg(name, table, insert));
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_delete AFTER DELETE ON %2 BEGIN %3 END")
                      .arg(name, table, remove));
    // Only edits of the indexed columns touch the index; stock, marks and amounts do not.
    Sql::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_update AFTER UPDATE OF %2, %3 ON %4 BEGIN %5 %6 END")
                      .arg(name, key, columns.join(QStringLiteral(", ")), table, remove, insert));
    Sql::exec(db, QStringLiteral("INSERT INTO %1 (%1) VALUES ('delete-all')").arg(name));
    fillShortSearch(db, name, table, key, columns, progress, task);
    // One merged segment: left as the fill wrote it, every later insert would pay for merging it.
    Sql::exec(db, QStringLiteral("INSERT INTO %1 (%1) VALUES ('optimize')").arg(name));
}

// Characters the tokenizer certainly keeps whole (ASCII letters and digits, the CJK ideographs of the
// basic plane); any other text is left to the plain scan.
bool indexable(char32_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
           || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF);
}

} // namespace

const QStringList &shortSearchColumns()
{
    // The quick input's columns; a column added there needs a new schema step rebuilding the index.
    static const QStringList columns = {QStringLiteral("商品编号"), QStringLiteral("条码"), QStringLiteral("名称"),
                                        QStringLiteral("拼音码"), QStringLiteral("拼音首字母"), QStringLiteral("五笔码")};
    return columns;
}

const QStringList &shortNoteColumns()
{
    // The register's free-text columns; a column added there needs a new schema step rebuilding the index.
    static const QStringList columns = {
        QStringLiteral("日期"),     QStringLiteral("送货单号"), QStringLiteral("客户名称"), QStringLiteral("状态"),
        QStringLiteral("签回人员"), QStringLiteral("送货车牌"), QStringLiteral("送货地址"), QStringLiteral("联系电话"),
        QStringLiteral("开单人员"), QStringLiteral("业务员"),   QStringLiteral("录入人员"), QStringLiteral("备注")};
    return columns;
}

bool hasCustomerTotals(const QSqlDatabase &db)
{
    if (!db.isValid() || db.driverName() != QLatin1String("QSQLITE"))
        return false;
    return Dialect::hasTable(db, customerTotals);
}

void add(const QSqlDatabase &db, const StepProgress &progress)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return;
    const QString registerTask = QStringLiteral("正在建立送货单记录的索引…");
    const qint64 notes = progress ? Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM shd")).toLongLong() : 0;
    if (progress)
        progress(registerTask, 0, notes);
    addRegisterIndexes(db);
    addCustomerTotals(db);
    if (progress)
        progress(registerTask, notes, notes);
    addShortSearch(db, shortProductSearch, QStringLiteral("sp"), QStringLiteral("编号"), shortSearchColumns(), progress,
                   QStringLiteral("正在建立产品的快速查找索引…"));
    addShortSearch(db, shortNoteSearch, QStringLiteral("shd"), QStringLiteral("psid"), shortNoteColumns(), progress,
                   QStringLiteral("正在建立送货单的快速查找索引…"));
}

QString shortMatch(const QString &text)
{
    const QList<uint> characters = text.toUcs4();
    if (characters.isEmpty() || characters.size() > 2)
        return {};
    for (const uint c : characters) {
        if (!indexable(c))
            return {};
    }
    // Two characters are one whole piece; one character begins one.
    return characters.size() == 2 ? u'"' + text + u'"' : u'"' + text + QStringLiteral("\"*");
}

bool shortMatchIsExact(const QString &text)
{
    if (shortMatch(text).isEmpty())
        return false;
    // Letters are folded by the tokenizer beyond what LIKE folds; digits and ideographs are kept as
    // they are, so a piece matches exactly where a column holds the text.
    for (const uint c : text.toUcs4()) {
        if (!((c >= u'0' && c <= u'9') || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)))
            return false;
    }
    return true;
}

} // namespace ScaleIndexes
