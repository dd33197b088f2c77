/*
 * Decides each guarded action from a fixed table. ruleFor maps an action to the rights that pass
 * and to the message a refused user sees. refusal then compares the caller's right against that
 * rule. Actions open to all carry no message.
 */
#include "core/common/Rights.h"

namespace Rights {

namespace {

// Who may perform an action: anyone, only the 管理 right, or either 管理 or 财务.
enum class Who { All, Admin, AdminOrFinance };

struct Rule
{
    Who who;
    // Null only in Who::All rules, and those never reach the message.
    const char16_t *message;
};

// The generic refusal text shared by actions that have no wording of their own.
constexpr const char16_t *noRight = u"您没有权限使用此功能！";

Rule ruleFor(Action action)
{
    switch (action) {
    case Action::OpenSystemSettings: return {Who::Admin, u"管理权限用户才能打开系统设置!"};
    case Action::OpenUserManagement: return {Who::All, nullptr};
    case Action::OpenInterfaceSettings: return {Who::Admin, u"管理权限才能打开界面设置!"};
    case Action::OpenProductWindow: return {Who::AdminOrFinance, noRight};
    case Action::OpenCustomers: return {Who::Admin, u"管理权限用户才能打开客户资料!"};
    case Action::OpenSuppliers: return {Who::Admin, u"管理权限用户才能打开客户资料!"};
    case Action::OpenStatement:
    case Action::OpenSummary:
    case Action::OpenStockAlarm:
    case Action::OpenProfit: return {Who::AdminOrFinance, noRight};
    case Action::Backup: return {Who::All, nullptr};
    case Action::RestoreFromMenu: return {Who::AdminOrFinance, noRight};
    case Action::RestoreFromBackupWindow: return {Who::Admin, noRight};
    case Action::ReportDesigner: return {Who::All, nullptr};
    case Action::RegisterSetUnprinted: return {Who::Admin, u"管理权限才能将送货单改为未打印状态,!"};
    case Action::RegisterSetPrinted: return {Who::Admin, u"管理权限才能将送货单改为已打印状态,!"};
    case Action::RegisterSetSignedBack: return {Who::All, nullptr};
    case Action::RegisterSetPaid: return {Who::AdminOrFinance, u"管理或财务权限才能将送货单改为已收款状态,!"};
    case Action::RegisterSetPosted: return {Who::AdminOrFinance, u"管理或财务权限才能将送货单改为已过账状态,!"};
    case Action::RegisterSetVoid: return {Who::Admin, u"管理权限用户才能将送货单改为已作废状态,!"};
    case Action::BatchSetUnprinted: return {Who::Admin, u"管理权限用户才能将送货单改为未打印状态,!"};
    case Action::BatchSetPrinted: return {Who::Admin, u"管理权限用户才能将送货单改为已打印状态,!"};
    case Action::BatchSetSignedBack:
    case Action::BatchSetOutsourced:
    case Action::BatchDelete:
    case Action::BatchPrint: return {Who::All, nullptr};
    case Action::BatchSetPaid: return {Who::AdminOrFinance, u"管理、财务权限用户才能将送货单改为已收款状态,!"};
    case Action::BatchSetPosted: return {Who::AdminOrFinance, u"管理、财务权限用户才能将送货单改为已过账状态,!"};
    case Action::BatchSetVoid: return {Who::Admin, u"管理权限用户才能将送货单改为已作废状态,!"};
    case Action::WithdrawReceiptApproval:
    case Action::WithdrawOrderApproval: return {Who::Admin, noRight};
    }
    // Reached only for a value outside the listed enumerators; such an action is treated as
    // admin-only with the generic message.
    return {Who::Admin, noRight};
}

} // namespace

// Rights are compared by exact QString equality, so a stored right with a trailing blank, such as
// "管理 ", is refused just like 操作.
std::optional<QString> refusal(Action action, const QString &right)
{
    const Rule rule = ruleFor(action);
    switch (rule.who) {
    case Who::All:
        return std::nullopt;
    case Who::Admin:
        if (right == admin)
            return std::nullopt;
        break;
    case Who::AdminOrFinance:
        if (right == admin || right == finance)
            return std::nullopt;
        break;
    }
    // Reached only after a failed Admin or AdminOrFinance check. Every such rule carries a
    // message, so fromUtf16 never gets null here.
    return QString::fromUtf16(rule.message);
}

} // namespace Rights
