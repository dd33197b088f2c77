/*
 * Loads the report formats kept as Qt resources into bbmc of a new database and makes one of them
 * the default. It also writes the label template beside the program when that file is missing.
 * resource() registers the resources on each call and throws CoreError for a file the program
 * lacks.
 */
#include "core/db/ShippedFormats.h"

#include "core/common/CoreError.h"
#include "core/db/Sql.h"

#include <QDir>
#include <QFile>

static void initResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, hence this function at file scope.
    Q_INIT_RESOURCE(formats);
}

namespace ShippedFormats {

namespace {

struct Format
{
    // name is the stored report name, kind its 类别, and file the resource under :/formats/.
    const char *name;
    const char *kind;
    const char *file;
};

// Inserted in this order: the list shows the newest first, so the usual note comes out on top.
const Format formats[] = {
    {"客户对账单2", "对账单", "statement2.xml"},
    {"客户对账单", "对账单", "statement.xml"},
    {"入库单", "入库单", "goods_receipt.xml"},
    {"销售单", "销售单", "sales_order.xml"},
    {"送货单(不打单价)", "送货单", "delivery_noprice.xml"},
    {"送货单(A4)", "送货单", "delivery_a4.xml"},
    {"送货单(三等分)", "送货单", "delivery_241x93.xml"},
    {"送货单(二等分)", "送货单", "delivery_241x140.xml"},
};

QByteArray resource(const char *file)
{
    initResources();
    QFile f(QStringLiteral(":/formats/") + QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        throw CoreError(QStringLiteral("程序缺少报表格式 %1。").arg(QString::fromLatin1(file)));
    return f.readAll();
}

} // namespace

void insert(const QSqlDatabase &db)
{
    // Rows are inserted in array order, one statement each.
    for (const Format &format : formats) {
        Sql::exec(db, QStringLiteral("INSERT INTO bbmc (报表名称, bc, 类别) VALUES (:name, :bc, :kind)"),
                  {{":name", QString::fromUtf8(format.name)},
                   {":bc", resource(format.file)},
                   {":kind", QString::fromUtf8(format.kind)}});
    }
    // Has no WHERE, so every row of 销货单位 gets this default.
    Sql::exec(db, QStringLiteral("UPDATE 销货单位 SET 默认格式 = :name"), {{":name", QStringLiteral("送货单(二等分)")}});
}

bool ensureLabelTemplate(const QString &programFolder)
{
    const QString path = QDir(programFolder).filePath(QStringLiteral("sptm.fr3"));
    // An existing file is kept and not overwritten.
    if (QFile::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A write error (-1) or a failed flush gives false.
    return file.write(resource("sptm.fr3")) >= 0 && file.flush();
}

} // namespace ShippedFormats
