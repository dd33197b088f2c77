/*
 * Exercises the customer tree panel against a fresh temporary database holding three customers:
 * two roots, with one child under the first. `init` builds the database, the context and the panel
 * in that order, and `cleanup` destroys them in reverse, so the panel never outlives what it
 * reads. Each test rebuilds the tree and selects a customer. It then drives the panel's context
 * menu through `menuAction`, answers message boxes with `MessageBoxCloser` and fills modal dialogs
 * from a polling `QTimer`. Finally it checks both the tree and the `cust` table.
 */
#include "core/app/AppContext.h"
#include "core/db/Sql.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/masterdata/AcustForm.h"
#include "ui/masterdata/CustomerTreePanel.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

// The customer group of the main window: the tree, its search and its menu.
class TestCustomerTreePanel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db.reset(new TempDatabase);
        const QSqlDatabase db = m_db->db();
        // Emptying `cust` first leaves only the three rows added below, so counts such as two
        // top-level items and three rows hold exactly.
        Sql::exec(db, QStringLiteral("DELETE FROM cust"));
        m_top = add(QStringLiteral("华北总店"), 0);
        m_branch = add(QStringLiteral("北京分店"), m_top);
        m_other = add(QStringLiteral("华南总店"), 0);
        // Only the second root gets a pinyin value, which is what the search test types.
        Sql::exec(db, QStringLiteral("UPDATE cust SET 拼音 = 'hnzd' WHERE psid = :p"), {{":p", m_other}});
        m_context.reset(new AppContext(db, m_db->folder()));
        m_panel.reset(new CustomerTreePanel(m_context.get()));
    }
    // Released in reverse order of creation, so the panel goes before the context and database it
    // uses.
    void cleanup()
    {
        m_panel.reset();
        m_context.reset();
        m_db.reset();
    }

    // The tree has two roots, and the first leaf in it is the child of the first root, so
    // rebuilding both selects it and reports it through `customerSelected`.
    void rebuildSelectsTheFirstLeaf()
    {
        QSignalSpy selected(m_panel.get(), &CustomerTreePanel::customerSelected);
        m_panel->rebuild();
        QCOMPARE(m_panel->tree()->topLevelItemCount(), 2);
        QCOMPARE(m_panel->selectedPsid().toInt(), m_branch);
        QCOMPARE(selected.last().first().toInt(), m_branch);
    }

    // A pinyin match moves the selection and emits `customerSearched` once, while text that
    // matches nothing keeps the selection and emits nothing more.
    void searchSelectsAndLeavesSelectionWithoutMatch()
    {
        m_panel->rebuild();
        QSignalSpy searched(m_panel.get(), &CustomerTreePanel::customerSearched);
        auto *search = m_panel->findChild<QLineEdit *>(QStringLiteral("Lnode"));
        search->setText(QStringLiteral("hnzd"));
        QCOMPARE(m_panel->selectedPsid().toInt(), m_other);
        QCOMPARE(searched.size(), 1);
        search->setText(QStringLiteral("上海"));
        QCOMPARE(m_panel->selectedPsid().toInt(), m_other);
        QCOMPARE(searched.size(), 1);
    }

    void deleteRefusedWithSubCustomers()
    {
        m_panel->rebuild();
        m_panel->selectCustomer(m_top);
        // Every box is answered Yes, so the delete confirmation is accepted and the refusal that
        // follows is recorded after it.
        MessageBoxCloser closer(QMessageBox::Yes);
        menuAction(QStringLiteral("删除客户"))->trigger();
        QCOMPARE(closer.texts(), (QStringList{QStringLiteral("是否删除当前客户？"), QStringLiteral("该客户下有下级客户,不能删除该客户")}));
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 3);

        m_panel->selectCustomer(m_branch);
        menuAction(QStringLiteral("删除客户"))->trigger();
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 2);
        // The child was the root's only sub-customer, so the root is left without children.
        QCOMPARE(m_panel->tree()->topLevelItem(0)->childCount(), 0);
    }

    // A name another customer has is refused in the new-customer box, which stays open on it.
    void newCustomerWithATakenName()
    {
        m_panel->rebuild();
        m_panel->selectCustomer(m_branch);
        MessageBoxCloser closer;
        bool stillOpen = false;
        QString kept;
        int step = 0;
        QTimer timer;
        // Polls every 20 ms while the modal form runs inside `trigger()`, and acts only when the
        // form is the active modal widget.
        connect(&timer, &QTimer::timeout, this, [&] {
            auto *form = qobject_cast<AcustForm *>(QApplication::activeModalWidget());
            if (!form)
                return;
            auto *name = form->findChild<QLineEdit *>(QStringLiteral("khmc"));
            auto *ok = form->findChild<QPushButton *>(QStringLiteral("okbtn"));
            if (step == 0) {
                // The name is padded with spaces, so the duplicate check must trim to catch it.
                name->setText(QStringLiteral(" 华南总店 "));
                form->findChild<QLineEdit *>(QStringLiteral("lxdh"))->setText(QStringLiteral("020-88"));
                step = 1;
                // Queued, so the click and the message box it raises run after this timer slot
                // returns, not inside it.
                QMetaObject::invokeMethod(ok, "click", Qt::QueuedConnection);
            } else if (step == 1 && !closer.texts().isEmpty()) {
                stillOpen = form->isVisible();
                kept = name->text();
                name->setText(QStringLiteral("华南二店"));
                step = 2;
                QMetaObject::invokeMethod(ok, "click", Qt::QueuedConnection);
            }
        });
        timer.start(20);
        menuAction(QStringLiteral("新建客户"))->trigger();
        timer.stop();
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("已有客户“华南总店”，客户名称不能重复，请换一个名称。")});
        QVERIFY(stillOpen);
        QCOMPARE(kept, QStringLiteral(" 华南总店 "));
        const QSqlDatabase db = m_db->db();
        // Comparing trimmed names shows the padded duplicate was never stored.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM cust WHERE TRIM(客户名称) = '华南总店'")).toInt(), 1);
        // The rest of what was typed went in with the changed name.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT 联系电话 FROM cust WHERE 客户名称 = '华南二店'")).toString(), QStringLiteral("020-88"));
        // The customer created through the form becomes the tree's current item.
        QCOMPARE(m_panel->tree()->currentItem()->text(0), QStringLiteral("华南二店"));
    }

    void renameToATakenNameIsRefused()
    {
        m_panel->rebuild();
        m_panel->selectCustomer(m_branch);
        MessageBoxCloser closer;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [] {
            // Each tick answers whatever input dialog is modal with an existing name and accepts
            // it.
            if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                dialog->setTextValue(QStringLiteral("华北总店"));
                dialog->accept();
            }
        });
        timer.start(20);
        menuAction(QStringLiteral("修改客户"))->trigger();
        timer.stop();
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("已有客户“华北总店”，客户名称不能重复，请换一个名称。")});
        // After the refusal, both the tree and the stored row keep the old name.
        QCOMPARE(m_panel->tree()->currentItem()->text(0), QStringLiteral("北京分店"));
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT 客户名称 FROM cust WHERE psid = :p"), {{":p", m_branch}}).toString(),
                 QStringLiteral("北京分店"));
    }

    void moveOutRebuildsTheTree()
    {
        m_panel->rebuild();
        m_panel->selectCustomer(m_branch);
        menuAction(QStringLiteral("移出客户"))->trigger();
        // The branch leaves its parent and joins the two roots at the top level.
        QCOMPARE(m_panel->tree()->topLevelItemCount(), 3);
    }

private:
    int add(const QString &name, int parent)
    {
        // A `parent` of 0 makes a root, and the returned value is the new row's id from
        // `lastInsertId()`.
        return Sql::exec(m_db->db(), QStringLiteral("INSERT INTO cust (fatherid, 客户名称) VALUES (:f, :n)"), {{":f", parent}, {":n", name}})
            .lastInsertId()
            .toInt();
    }

    QAction *menuAction(const QString &text) const
    {
        // Finds the first action in the menu object named "khmenu" whose text matches exactly, or
        // returns `nullptr` when none does.
        for (QAction *action : m_panel->findChild<QMenu *>(QStringLiteral("khmenu"))->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<CustomerTreePanel> m_panel;
    // Ids of the seeded customers, set afresh by every `init`.
    int m_top = 0, m_branch = 0, m_other = 0;
};

QTEST_MAIN(TestCustomerTreePanel)
#include "tst_customertreepanel.moc"
