/*
 * Reads and writes the bbmc table of report formats; each row holds an id (编号), a name, a kind and
 * its template XML in bc. Lookups by name go through find, which takes the highest 编号 with that
 * name. findTemplate builds on find and templateOf. copy and setPrintSettings each read and write
 * inside one transaction.
 */
#include "report/ReportFormats.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"
#include "report/template/TemplateXml.h"

namespace ReportFormats {

QList<Row> list(const QSqlDatabase &db, const QString &kind)
{
    QSqlQuery query = kind.isEmpty()
        ? Sql::exec(db, QStringLiteral("SELECT 编号, 报表名称, 类别 FROM bbmc ORDER BY 编号 DESC"))
        : Sql::exec(db, QStringLiteral("SELECT 编号, 报表名称, 类别 FROM bbmc WHERE 类别 = :kind ORDER BY 编号 DESC"),
                    {{":kind", kind}});
    QList<Row> rows;
    while (query.next())
        rows.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()});
    return rows;
}

std::optional<Row> find(const QSqlDatabase &db, const QString &name, Qt::CaseSensitivity sensitivity)
{
    // The case-sensitive lookup lets SQL pick the highest 编号. The case-insensitive one scans
    // list() in the same newest-first order, so both return the newest matching row.
    if (sensitivity == Qt::CaseSensitive) {
        QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT 编号, 报表名称, 类别 FROM bbmc WHERE 报表名称 = :name "
                                                       "ORDER BY 编号 DESC LIMIT 1"),
                                    {{":name", name}});
        if (!query.next())
            return std::nullopt;
        return Row{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
    }
    for (const Row &row : list(db)) {
        if (row.name.compare(name, Qt::CaseInsensitive) == 0)
            return row;
    }
    return std::nullopt;
}

std::optional<QByteArray> findTemplate(const QSqlDatabase &db, const QString &name, Qt::CaseSensitivity sensitivity)
{
    const std::optional<Row> row = find(db, name, sensitivity);
    if (!row)
        return std::nullopt;
    QByteArray xml = templateOf(db, row->id);
    // An empty bc counts as no template; an older row with the same name is not tried.
    if (xml.isEmpty())
        return std::nullopt;
    return xml;
}

QByteArray templateOf(const QSqlDatabase &db, qint64 id)
{
    return Sql::scalar(db, QStringLiteral("SELECT bc FROM bbmc WHERE 编号 = :id"), {{":id", id}}).toByteArray();
}

qint64 add(const QSqlDatabase &db, const QString &name, const QString &kind, const QByteArray &xml)
{
    QSqlQuery query = Sql::exec(db, QStringLiteral("INSERT INTO bbmc (报表名称, bc, 类别) VALUES (:name, :bc, :kind)"),
                                {{":name", name}, {":bc", xml}, {":kind", kind}});
    // Returns the new row's id as the driver reports it for this insert.
    return query.lastInsertId().toLongLong();
}

qint64 copy(const QSqlDatabase &db, qint64 id, const QString &newName)
{
    // The read and the insert share one transaction, so the copy is made from the row as it stood
    // when it was read.
    TransactionGuard guard(db);
    QSqlQuery source = Sql::exec(db, QStringLiteral("SELECT 类别, bc FROM bbmc WHERE 编号 = :id"), {{":id", id}});
    if (!source.next())
        throw CoreError(QStringLiteral("这个报表格式已不存在。"));
    const qint64 copied = add(db, newName, source.value(0).toString(), source.value(1).toByteArray());
    guard.commit();
    return copied;
}

void setTemplate(const QSqlDatabase &db, qint64 id, const QByteArray &xml)
{
    Sql::exec(db, QStringLiteral("UPDATE bbmc SET bc = :bc WHERE 编号 = :id"), {{":bc", xml}, {":id", id}});
}

namespace {

ReportTemplate storedTemplate(const QSqlDatabase &db, qint64 id)
{
    const QByteArray xml = templateOf(db, id);
    // A row that exists but has no template yet throws, so print settings are never read from, or
    // written into, an empty template.
    if (xml.isEmpty())
        throw CoreError(QStringLiteral("这个报表格式还没有内容，请先在报表设计中编辑。"));
    return TemplateXml::read(xml);
}

} // namespace

PrintSettings printSettings(const QSqlDatabase &db, qint64 id)
{
    return storedTemplate(db, id).print;
}

void setPrintSettings(const QSqlDatabase &db, qint64 id, const PrintSettings &settings)
{
    TransactionGuard guard(db);
    // The whole template is read, its print settings are replaced and the template is written back
    // as new XML, all within one transaction.
    ReportTemplate report = storedTemplate(db, id);
    report.print = settings;
    setTemplate(db, id, TemplateXml::write(report));
    guard.commit();
}

void remove(const QSqlDatabase &db, qint64 id)
{
    Sql::exec(db, QStringLiteral("DELETE FROM bbmc WHERE 编号 = :id"), {{":id", id}});
}

} // namespace ReportFormats
