#include "core/masterdata/ProductSearch.h"

#include "core/db/TrigramIndex.h"

namespace ProductSearch {

bool ensureIndex(const QSqlDatabase &db)
{
    static const TrigramIndex index(QStringLiteral("sp_search"), QStringLiteral("sp"), QStringLiteral("编号"),
                                    {QStringLiteral("商品编号"), QStringLiteral("条码"), QStringLiteral("名称"),
                                     QStringLiteral("拼音码"), QStringLiteral("五笔码")});
    return index.ensure(db);
}

QString matchPhrase(const QString &text)
{
    return TrigramIndex::matchPhrase(text);
}

} // namespace ProductSearch
