/*
 * Reads the settings row to decide whether numbers are typed by hand (flag 是否生成单号 set) or
 * generated by Numbering from the 月天格式 and 自定格式 texts for a given day.
 */
#include "core/delivery/NoteNumber.h"

#include "core/common/SettingsRow.h"

namespace NoteNumber {

bool typedByHand(const QSqlDatabase &db)
{
    return SettingsRow::load(db).flag(QStringLiteral("是否生成单号"));
}

std::optional<Numbering::Shown> nextShown(const QSqlDatabase &db, const QDate &today)
{
    const SettingsRow settings = SettingsRow::load(db);
    if (settings.flag(QStringLiteral("是否生成单号")))
        return std::nullopt;
    return Numbering::next(db, settings.text(QStringLiteral("月天格式")), settings.text(QStringLiteral("自定格式")), today);
}

} // namespace NoteNumber
