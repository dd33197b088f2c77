#pragma once

#include <QString>
#include <optional>

// The one rights routine: every guarded action asks it at the moment of the action.
// A right is compared exactly with "管理" and "财务"; anything else counts as neither.
namespace Rights {

inline const QString admin = QStringLiteral("管理");
inline const QString finance = QStringLiteral("财务");
inline const QString operatorRight = QStringLiteral("操作");

enum class Action {
    OpenSystemSettings,
    OpenUserManagement,
    OpenInterfaceSettings,
    OpenProductWindow,       // the "商品资料" window with its cost column
    OpenCustomers,
    OpenSuppliers,
    OpenStatement,
    OpenSummary,
    OpenStockAlarm,
    OpenProfit,
    Backup,
    RestoreFromMenu,         // main menu "数据恢复"
    RestoreFromBackupWindow, // "数据恢复" inside "数据备份及恢复"
    ReportDesigner,
    RegisterSetUnprinted,
    RegisterSetPrinted,
    RegisterSetSignedBack,
    RegisterSetPaid,
    RegisterSetPosted,
    RegisterSetVoid,
    BatchSetUnprinted,
    BatchSetPrinted,
    BatchSetSignedBack,
    BatchSetOutsourced,
    BatchDelete,
    BatchPrint,
    BatchSetPaid,
    BatchSetPosted,
    BatchSetVoid,
    WithdrawReceiptApproval,
    WithdrawOrderApproval,
};

// The refusal message for a user with this right, or nothing when the action is allowed.
std::optional<QString> refusal(Action action, const QString &right);

inline bool allowed(Action action, const QString &right) { return !refusal(action, right).has_value(); }

// Caption of every refusal box (shown with the warning icon).
inline QString refusalCaption() { return QStringLiteral("信息"); }

} // namespace Rights
