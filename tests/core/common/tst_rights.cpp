/*
 * Checks Rights::refusal and Rights::allowed against one table that gives, for each action, who
 * may do it and the exact refusal text. everyActionForEveryRight_data crosses every table row with
 * six right strings and works out the expected verdict from the row's allowedTo. The test slot
 * then requires both functions to match that verdict and each other.
 */
#include "core/common/Rights.h"

#include <QtTest>

using Rights::Action;

// Needed so Rights::Action can be a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(Rights::Action)

class TestRights : public QObject
{
    Q_OBJECT

private:
    // One action's expected behaviour; name becomes part of each data tag, so the names must
    // differ between rows.
    struct Row
    {
        const char *name;
        Action action;
        const char *allowedTo; // "all", "admin" or "admin+finance"
        const char *message;
    };

    static QList<Row> table()
    {
        // Shared by the rows whose refusal has no wording of its own.
        const char *noRight = "您没有权限使用此功能！";
        return {
            {"system settings", Action::OpenSystemSettings, "admin", "管理权限用户才能打开系统设置!"},
            {"user management", Action::OpenUserManagement, "all", ""},
            {"interface settings", Action::OpenInterfaceSettings, "admin", "管理权限才能打开界面设置!"},
            {"product window", Action::OpenProductWindow, "admin+finance", noRight},
            {"customers", Action::OpenCustomers, "admin", "管理权限用户才能打开客户资料!"},
            {"suppliers", Action::OpenSuppliers, "admin", "管理权限用户才能打开客户资料!"},
            {"statement", Action::OpenStatement, "admin+finance", noRight},
            {"summary", Action::OpenSummary, "admin+finance", noRight},
            {"stock alarm", Action::OpenStockAlarm, "admin+finance", noRight},
            {"profit", Action::OpenProfit, "admin+finance", noRight},
            {"backup", Action::Backup, "all", ""},
            {"restore from menu", Action::RestoreFromMenu, "admin+finance", noRight},
            {"restore in backup window", Action::RestoreFromBackupWindow, "admin", noRight},
            {"designer", Action::ReportDesigner, "all", ""},
            {"register unprinted", Action::RegisterSetUnprinted, "admin", "管理权限才能将送货单改为未打印状态,!"},
            {"register printed", Action::RegisterSetPrinted, "admin", "管理权限才能将送货单改为已打印状态,!"},
            {"register signed back", Action::RegisterSetSignedBack, "all", ""},
            {"register paid", Action::RegisterSetPaid, "admin+finance", "管理或财务权限才能将送货单改为已收款状态,!"},
            {"register posted", Action::RegisterSetPosted, "admin+finance", "管理或财务权限才能将送货单改为已过账状态,!"},
            {"register void", Action::RegisterSetVoid, "admin", "管理权限用户才能将送货单改为已作废状态,!"},
            {"batch unprinted", Action::BatchSetUnprinted, "admin", "管理权限用户才能将送货单改为未打印状态,!"},
            {"batch printed", Action::BatchSetPrinted, "admin", "管理权限用户才能将送货单改为已打印状态,!"},
            {"batch signed back", Action::BatchSetSignedBack, "all", ""},
            {"batch outsourced", Action::BatchSetOutsourced, "all", ""},
            {"batch delete", Action::BatchDelete, "all", ""},
            {"batch print", Action::BatchPrint, "all", ""},
            {"batch paid", Action::BatchSetPaid, "admin+finance", "管理、财务权限用户才能将送货单改为已收款状态,!"},
            {"batch posted", Action::BatchSetPosted, "admin+finance", "管理、财务权限用户才能将送货单改为已过账状态,!"},
            {"batch void", Action::BatchSetVoid, "admin", "管理权限用户才能将送货单改为已作废状态,!"},
            {"withdraw receipt approval", Action::WithdrawReceiptApproval, "admin", noRight},
            {"withdraw order approval", Action::WithdrawOrderApproval, "admin", noRight},
        };
    }

private slots:
    // With 31 actions and 6 rights this makes 186 rows. For example, the summary row with 财务 is
    // allowed, while the customers row with 财务 expects 管理权限用户才能打开客户资料!
    void everyActionForEveryRight_data()
    {
        QTest::addColumn<Rights::Action>("action");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("message");
        // Only the exact words count: blanks, another word or no right at all are treated like 操作.
        const QStringList rights = {"管理", "财务", "操作", "", "管理 ", "经理"};
        for (const Row &row : table()) {
            for (const QString &right : rights) {
                const QString who = QString::fromUtf8(row.allowedTo);
                // 管理 passes every action, 财务 passes only admin+finance rows, and "all" rows pass
                // any right, including the empty one and unknown words.
                const bool allowed = who == "all" || right == "管理" || (who == "admin+finance" && right == "财务");
                // The right goes through qPrintable because addRow takes printf-style C strings;
                // an empty right shows as ''.
                QTest::addRow("%s / '%s'", row.name, qPrintable(right))
                    << row.action << right << allowed << (allowed ? QString() : QString::fromUtf8(row.message));
            }
        }
    }
    void everyActionForEveryRight()
    {
        QFETCH(Rights::Action, action);
        QFETCH(QString, right);
        QFETCH(bool, allowed);
        QFETCH(QString, message);
        const auto refusal = Rights::refusal(action, right);
        // A refusal exists exactly when the action is not allowed, and allowed must give the same
        // verdict.
        QCOMPARE(!refusal.has_value(), allowed);
        QCOMPARE(Rights::allowed(action, right), allowed);
        // Only a refused action's text is compared; for an allowed one the expected message is
        // empty and unused.
        if (refusal)
            QCOMPARE(*refusal, message);
    }
};

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
