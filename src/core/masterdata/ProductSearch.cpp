/*
 * Lazily builds one trigram index over sp for the quick-input columns and answers whether it is
 * current. The column list and the index are function-local statics, so every caller shares the
 * same instances.
 */
#include "core/masterdata/ProductSearch.h"

#include "core/db/TrigramIndex.h"

namespace ProductSearch {

const QStringList &quickColumns()
{
    // 拼音首字母 beside 拼音码: names are found by the initials of their readings as well.
    static const QStringList columns = {QStringLiteral("商品编号"), QStringLiteral("条码"), QStringLiteral("名称"),
                                        QStringLiteral("拼音码"), QStringLiteral("拼音首字母"), QStringLiteral("五笔码")};
    return columns;
}

namespace {

const TrigramIndex &index()
{
    // The index table is sp_search, keyed by the sp column 编号, and covers exactly quickColumns.
    static const TrigramIndex index(QStringLiteral("sp_search"), QStringLiteral("sp"), QStringLiteral("编号"),
                                    quickColumns());
    return index;
}

} // namespace

bool ensureIndex(const QSqlDatabase &db, const StepProgress &progress)
{
    // Adapts the index's progress to the step's caption; an empty progress gets no calls.
    return index().ensure(db, [&progress](qint64 done, qint64 total) {
        if (progress)
            progress(QStringLiteral("正在建立商品的搜索索引…"), done, total);
    });
}

bool hasIndex(const QSqlDatabase &db)
{
    return index().isCurrent(db);
}

QString matchPhrase(const QString &text)
{
    return TrigramIndex::matchPhrase(text);
}

} // namespace ProductSearch
