/*
 * Holds the fixed table of summary screens, one entry for each group with and without byMonth, and
 * finds an entry by its form name. all() builds the list once as a function-local static, so the
 * pointers byForm() returns stay valid for the rest of the program. The entries are positional
 * initializers that follow SummaryMember's field order, so a new field must be added to every
 * entry at the same position.
 */
#include "core/accounts/SummaryMembers.h"

// Each entry gives, in order: group, byMonth, menuText, caption, formName, groupTitle,
// filterLabel, logPath, excelTitle, wpsTitle, exportLabel, wpsExportLabel, printLabel, formB,
// printsAtOnce, excelMiddle and wpsMiddle.
const QList<SummaryMember> &SummaryMember::all()
{
    // The salesman/month Excel export is titled for salesmen, as its WPS export is.
    static const QList<SummaryMember> members = {
        {SummaryQuery::Group::Customer, false, QStringLiteral("送货汇总表(客户)"), QStringLiteral("对账汇总表(客户)"), QStringLiteral("hzkhForm"),
         QStringLiteral("客户名称"), QStringLiteral("客户名称："), QStringLiteral("送货对账-对账汇总表(客户)"), QStringLiteral("对账单(客户)"),
         QStringLiteral("对账单(客户)"), QStringLiteral("客户:"), QStringLiteral("客户: "), QStringLiteral("\r\r客户名称:"), false, false,
         QStringLiteral(" ;                             审核人:                                  "),
         QStringLiteral("                              审核人:                                  ")},
        {SummaryQuery::Group::Customer, true, QStringLiteral("送货汇总表(客户/月份)"), QStringLiteral("对账汇总表(客户/月份)"), QStringLiteral("hzkhyfForm"),
         QStringLiteral("客户名称"), QStringLiteral("客户名称："), QStringLiteral("送货对账-对账汇总表(客户/月份)"), QStringLiteral("对账单(客户/月份)"),
         QStringLiteral("对账单(客户/月份)"), QStringLiteral("客户:"), QStringLiteral("客户: "), QStringLiteral("\r\r客户名称:"), true, false,
         QStringLiteral(" ;                             审核人:                                  "),
         QStringLiteral("                              审核人:                                  ")},
        {SummaryQuery::Group::Vehicle, false, QStringLiteral("送货汇总表(车牌)"), QStringLiteral("对账汇总表(车牌)"), QStringLiteral("hzchpform"),
         QStringLiteral("送货车牌"), QStringLiteral("车牌："), QStringLiteral("送货对账-对账汇总表(车牌)"), QStringLiteral("对账汇总表(车牌)"),
         QStringLiteral("对账汇总表(车牌)"), QStringLiteral("车牌:"), QStringLiteral("车牌: "), QStringLiteral("\r\r车牌:"), false, true,
         QStringLiteral(" ;                             审核人:                                  "),
         QStringLiteral("                              审核人:                                  ")},
        {SummaryQuery::Group::Vehicle, true, QStringLiteral("送货汇总表(车牌/月份)"), QStringLiteral("对账汇总表(车牌/月份)"), QStringLiteral("hzchpyfForm"),
         QStringLiteral("车牌"), QStringLiteral("车牌："), QStringLiteral("送货对账-对账汇总表(车牌/月份)"), QStringLiteral("对账汇总表(车牌/月份)"),
         QStringLiteral("对账汇总表(车牌/月份)"), QStringLiteral("车牌:"), QStringLiteral("车牌: "), QStringLiteral("\r\r车牌:"), false, false,
         QStringLiteral(" ;                             审核人:                                  "),
         QStringLiteral("                              审核人:                                  ")},
        {SummaryQuery::Group::Salesman, false, QStringLiteral("送货汇总表(业务员)"), QStringLiteral("对账汇总表(业务员)"), QStringLiteral("hzywForm"),
         QStringLiteral("业务员"), QStringLiteral("业务员："), QStringLiteral("送货对账-对账汇总表(业务)"), QStringLiteral("对账单(业务员)"),
         QStringLiteral("对账单(业务员)"), QStringLiteral("业务员:"), QStringLiteral("业务员: "), QStringLiteral("\r\r业务员:"), false, false,
         QStringLiteral("                      审核人:                     "),
         QStringLiteral("                        审核人:                       ")},
        {SummaryQuery::Group::Salesman, true, QStringLiteral("送货汇总表(业务员/月份)"), QStringLiteral("对账汇总表(业务员/月份)"), QStringLiteral("hzywyfForm"),
         QStringLiteral("业务员"), QStringLiteral("业务员："), QStringLiteral("送货对账-对账汇总表(业务/月份)"), QStringLiteral("对账汇总表(业务员/月份)"),
         QStringLiteral("对账汇总表(业务员/月份)"), QStringLiteral("业务员:"), QStringLiteral("业务员: "), QStringLiteral("\r\r业务员:"), false, false,
         QStringLiteral("                   审核人:                   "),
         QStringLiteral("                              审核人:                                  ")},
        {SummaryQuery::Group::Product, false, QStringLiteral("送货汇总表(产品)"), QStringLiteral("对账汇总表(产品)"), QStringLiteral("hzcpForm"),
         QStringLiteral("客户名称"), QStringLiteral("客户名称："), QStringLiteral("送货对账-对账汇总表(产品)"), QStringLiteral("对账汇总表(产品)"),
         QStringLiteral("对账汇总表(产品)"), QStringLiteral("客户名称: "), QStringLiteral("客户名称: "), QStringLiteral("\r\r客户名称:"), false, false,
         QStringLiteral("                         审核人:                     "),
         QStringLiteral("                         审核人:                         ")},
        {SummaryQuery::Group::Product, true, QStringLiteral("送货汇总表(产品/月份)"), QStringLiteral("对账汇总表(产品/月份)"), QStringLiteral("hzcpyfForm"),
         QStringLiteral("产品名称"), QStringLiteral("客户名称："), QStringLiteral("送货对账-对账汇总表(产品/月份)"), QStringLiteral("对账汇总表(产品/月份)"),
         QStringLiteral("对账汇总表(产品/月份)"), QStringLiteral("客户名称:"), QStringLiteral("客户名称: "), QStringLiteral("\r\r客户名称:"), false, false,
         QStringLiteral("                      审核人:                      "),
         QStringLiteral("                              审核人:                                  ")},
    };
    // Of these entries, only the customer/month one prints footer form B, and only the plain
    // vehicle one prints at once. Both product screens filter by 客户名称; the product/month one
    // titles its group column 产品名称, while the plain product one uses 客户名称.
    return members;
}

// A linear search over the entries in which the first equal form name wins. The comparison is
// case-sensitive, so "hzchpform" must be given in lower case. An unknown name yields nullptr,
// which callers must check.
const SummaryMember *SummaryMember::byForm(const QString &formName)
{
    for (const SummaryMember &member : all()) {
        // Points into the static list, so the address stays valid after the call returns.
        if (member.formName == formName)
            return &member;
    }
    return nullptr;
}
