/*
 * Drives the log-in window and the user-management form through their widgets, which it finds by
 * object name, against a temporary database that is built before each test and dropped after it.
 * init adds the user 张三 with a hashed password beside the Admin row the database already holds, so
 * both combo and grid start with two names. Log-in tests check the window's look, Enter moving
 * focus, each refusal's warning and focus, and acceptance, reading the outcome from the dialog
 * result and AppContext. Management tests first set the context's current user, then add, edit,
 * delete, cancel and save rows. They check what reached usertable only after 保存, through Sql
 * queries and Login::check.
 */
#include "core/app/AppContext.h"
#include "core/common/Login.h"
#include "core/common/Passwords.h"
#include "core/db/Sql.h"
#include "support/ChineseTyping.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/app/EpassForm.h"
#include "ui/app/LoginForm.h"
#include "ui/widgets/DataGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

// The log-in window and user management, driven as a user would.
class TestUsers : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Every test gets a fresh database and context, so rows written by one test never reach
        // the next.
        m_db = std::make_unique<TempDatabase>();
        m_context = std::make_unique<AppContext>(m_db->db(), m_db->folder());
        // The password is stored through Passwords::hash, so later checks must go through
        // Login::check rather than comparing text.
        Sql::exec(m_db->db(), QStringLiteral("INSERT INTO usertable (用户, 密码, 职务, 权限) VALUES ('张三', :p, '开单', '操作')"),
                  {{":p", Passwords::hash(QStringLiteral("Pw1"), 1000)}});
    }
    void cleanup()
    {
        // The context was built from m_db's connection, so it is released first and never outlives
        // that database.
        m_context.reset();
        m_db.reset();
    }

    void loginWindowLooksAsDescribed()
    {
        LoginForm form(m_context.get());
        form.show();
        // No close button: the only ways out are logging in or BitBtn2.
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(form.windowTitle(), QStringLiteral("登录"));
        auto *uid = form.findChild<QComboBox *>(QStringLiteral("UID"));
        QCOMPARE(uid->currentText(), QStringLiteral("Admin"));
        // Two entries, the existing Admin and the 张三 inserted by init.
        QCOMPARE(uid->count(), 2);
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("upass"))->echoMode(), QLineEdit::Password);
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("dlbtn"))->text(), QStringLiteral("&L 登录"));
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->text(), QStringLiteral("&X 退出"));
        bool hint = false;
        // The hint may sit in any label, so every QLabel child is searched.
        for (auto *label : form.findChildren<QLabel *>())
            hint = hint || label->text() == QStringLiteral("初始密码为空");
        QVERIFY(hint);
        // Escape does not close the window.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
    }

    // Return on the name moves to the password box and Return on the password box moves to the
    // button, neither submitting; only Return on the button logs in, here as Admin with an empty
    // password.
    void enterMovesThenLogsIn()
    {
        LoginForm form(m_context.get());
        form.show();
        // Focus checks need the window to be active first, or focusWidget stays on nothing.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *uid = form.findChild<QComboBox *>(QStringLiteral("UID"));
        auto *pass = form.findChild<QLineEdit *>(QStringLiteral("upass"));
        auto *button = form.findChild<QPushButton *>(QStringLiteral("dlbtn"));
        uid->lineEdit()->setFocus();
        QTest::keyClick(uid->lineEdit(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), pass);
        QTest::keyClick(pass, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), button);
        // Still Rejected and visible, which proves the second Return only moved focus.
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(form.isVisible());
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(m_context->loginName(), QStringLiteral("Admin"));
        QCOMPARE(m_context->userRight(), QStringLiteral("管理"));
    }

    // Each row gives the typed name, the typed password, the one warning expected and the object
    // name of the widget that must hold focus afterwards. "pw1" differs from the stored "Pw1" only
    // in case. Admin has no password, so any typed one fails.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty name") << "" << "" << "请先选择或者输入用户ID!" << "UID";
        QTest::newRow("wrong password") << "张三" << "pw1" << "密码不正确,请重新输入!" << "upass";
        QTest::newRow("password for a user without one") << "Admin" << "x" << "用户或密码不正确,请重新输入!" << "upass";
        QTest::newRow("unknown user, empty box") << "王五" << "" << "用户或密码不正确,请重新输入!" << "upass";
    }
    // Every refusal shows exactly one warning titled 信息, leaves the window open and Rejected, sets
    // no login name and puts focus back on the field named in the data.
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        LoginForm form(m_context.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *uid = form.findChild<QComboBox *>(QStringLiteral("UID"));
        // Replacing through ChineseTyping sets the text the way typed input would, including
        // through the combo's line edit.
        ChineseTyping::replace(uid, name);
        ChineseTyping::replace(form.findChild<QLineEdit *>(QStringLiteral("upass")), password);
        // The closer records each message box raised while it lives, with its text, title and
        // icon, and answers it so the click returns.
        MessageBoxCloser closer;
        form.findChild<QPushButton *>(QStringLiteral("dlbtn"))->click();
        QCOMPARE(closer.texts(), QStringList{message});
        QCOMPARE(closer.boxes().first().title, QStringLiteral("信息"));
        QCOMPARE(closer.boxes().first().icon, QMessageBox::Warning);
        QVERIFY(form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(m_context->loginName().isEmpty());
        QWidget *focused = form.focusWidget();
        // The combo's focus lands on its inner line edit, so the parent's name is accepted too.
        QVERIFY(focused && (focused->objectName() == focus || focused->parentWidget()->objectName() == focus));
    }

    // The typed name has a trailing space, yet log-in still finds 张三 and its right 操作; the context
    // keeps the text exactly as typed.
    void chineseNameLogsIn()
    {
        LoginForm form(m_context.get());
        form.show();
        ChineseTyping::replace(form.findChild<QComboBox *>(QStringLiteral("UID")), QStringLiteral("张三 "));
        ChineseTyping::replace(form.findChild<QLineEdit *>(QStringLiteral("upass")), QStringLiteral("Pw1"));
        form.findChild<QPushButton *>(QStringLiteral("dlbtn"))->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(m_context->loginName(), QStringLiteral("张三 ")); // kept as typed
        QCOMPARE(m_context->userRight(), QStringLiteral("操作"));
    }

    // BitBtn2 hides the dialog with a Rejected result and sets no user.
    void quitButtonEnds()
    {
        LoginForm form(m_context.get());
        form.show();
        form.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    void adminAddsUserWithHashedPassword()
    {
        // The context's user must hold 管理 before the form is built, since the form shows its
        // admin-only widgets for that right.
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        EpassForm form(m_context.get());
        form.show();
        auto *grid = form.findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->view();
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->columnCount(), 3);
        // All seven widgets checked here are hidden again for an operator in
        // operatorSeesOnlyOwnRow.
        for (const char *name : {"zwedit", "qxedit", "zwlab", "qxlab", "zj", "sc", "tslab"})
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(name))->isVisible(), name);

        // zj starts a new row; its fields are then filled: name, password with an inner space,
        // position and right.
        form.findChild<QToolButton *>(QStringLiteral("zj"))->click();
        ChineseTyping::replace(form.findChild<QLineEdit *>(QStringLiteral("uedit")), QStringLiteral("李会计"));
        ChineseTyping::replace(form.findChild<QLineEdit *>(QStringLiteral("DBEdit2")), QStringLiteral("Ab 9"));
        ChineseTyping::replace(form.findChild<QLineEdit *>(QStringLiteral("zwedit")), QStringLiteral("会计"));
        auto *right = form.findChild<QComboBox *>(QStringLiteral("qxedit"));
        right->setCurrentIndex(right->findText(QStringLiteral("财务")));
        // setCurrentIndex does not emit activated, so the signal the form reacts to is emitted by
        // hand.
        emit right->activated(right->currentIndex());
        // Nothing is written before 保存.
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM usertable")).toInt(), 2);

        // 保存 answers with one box, 资料已保存!
        MessageBoxCloser closer;
        form.findChild<QToolButton *>(QStringLiteral("bc"))->click();
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("资料已保存!")});
        QSqlQuery row = Sql::exec(m_db->db(), QStringLiteral("SELECT 密码, 职务, 权限 FROM usertable WHERE 用户 = '李会计'"));
        QVERIFY(row.next());
        // The stored value is a hash that does not contain the typed text, and Login::check
        // accepts only the exact password: "ab 9" differs from "Ab 9" in case and is refused.
        QVERIFY(Passwords::isHashed(row.value(0).toString()));
        QVERIFY(!row.value(0).toString().contains(QStringLiteral("Ab 9")));
        QCOMPARE(row.value(1).toString(), QStringLiteral("会计"));
        QCOMPARE(row.value(2).toString(), QStringLiteral("财务"));
        QVERIFY(Login::check(m_db->db(), QStringLiteral("李会计"), QStringLiteral("Ab 9")).accepted);
        QVERIFY(!Login::check(m_db->db(), QStringLiteral("李会计"), QStringLiteral("ab 9")).accepted);
    }

    // Three saves of 张三's row: an untouched empty box keeps the stored hash, a typed password
    // replaces it, and a box typed in then emptied stores NULL, after which an empty password logs
    // in.
    void passwordBoxKeepsReplacesOrClears()
    {
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        EpassForm form(m_context.get());
        form.show();
        auto *grid = form.findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->view();
        auto *password = form.findChild<QLineEdit *>(QStringLiteral("DBEdit2"));
        // Makes current the row whose first column equals name; the form's fields follow the
        // grid's current row.
        auto selectUser = [&](const QString &name) {
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                if (grid->model()->index(row, 0).data().toString() == name)
                    grid->setCurrentIndex(grid->model()->index(row, 0));
            }
        };
        auto storedPassword = [&] {
            return Sql::scalar(m_db->db(), QStringLiteral("SELECT 密码 FROM usertable WHERE 用户 = '张三'"));
        };
        const QVariant before = storedPassword();
        selectUser(QStringLiteral("张三"));
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("uedit"))->text(), QStringLiteral("张三")); // follows the grid
        // The box shows empty even though a hash is stored, so empty here means "keep", not
        // "clear".
        QVERIFY(password->text().isEmpty()); // the stored digest is never shown
        ChineseTyping::replace(form.findChild<QLineEdit *>(QStringLiteral("zwedit")), QStringLiteral("仓管"));
        MessageBoxCloser closer;
        form.findChild<QToolButton *>(QStringLiteral("bc"))->click();
        QCOMPARE(storedPassword(), before);
        QVERIFY(Login::check(m_db->db(), QStringLiteral("张三"), QStringLiteral("Pw1")).accepted);

        selectUser(QStringLiteral("张三"));
        ChineseTyping::replace(password, QStringLiteral("新密码"));
        form.findChild<QToolButton *>(QStringLiteral("bc"))->click();
        QVERIFY(Login::check(m_db->db(), QStringLiteral("张三"), QStringLiteral("新密码")).accepted);
        QVERIFY(!Login::check(m_db->db(), QStringLiteral("张三"), QStringLiteral("Pw1")).accepted);

        selectUser(QStringLiteral("张三"));
        ChineseTyping::replace(password, QStringLiteral("x"));
        // Typing then clearing marks the box as edited to empty, which the form treats differently
        // from never touching it.
        ChineseTyping::replace(password, QString());
        form.findChild<QToolButton *>(QStringLiteral("bc"))->click();
        // Cleared means NULL in the database, not an empty string.
        QVERIFY(storedPassword().isNull());
        QVERIFY(Login::check(m_db->db(), QStringLiteral("张三"), QString()).accepted);
    }

    // Answering No to the delete question leaves nothing pending; Yes marks the row pending, and
    // qx discards that. Only delete followed by 保存 removes the row, leaving one of the two users.
    void deleteAndCancel()
    {
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        EpassForm form(m_context.get());
        form.show();
        auto *grid = form.findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->view();
        grid->setCurrentIndex(grid->model()->index(1, 0));
        // The name is read before the delete so it can be looked up after the row is gone.
        const QString victim = grid->currentIndex().data().toString();

        // The closer answers No to every box until setAnswer changes it.
        MessageBoxCloser closer(QMessageBox::No);
        form.findChild<QToolButton *>(QStringLiteral("sc"))->click();
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("您是否真的要删除这笔用户记录吗?")});
        QVERIFY(!form.hasPendingChanges());

        closer.setAnswer(QMessageBox::Yes);
        form.findChild<QToolButton *>(QStringLiteral("sc"))->click();
        QVERIFY(form.hasPendingChanges());
        form.findChild<QToolButton *>(QStringLiteral("qx"))->click();
        QVERIFY(!form.hasPendingChanges());

        grid->setCurrentIndex(grid->model()->index(1, 0));
        form.findChild<QToolButton *>(QStringLiteral("sc"))->click();
        form.findChild<QToolButton *>(QStringLiteral("bc"))->click();
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM usertable WHERE 用户 = :n"), {{":n", victim}}).toInt(), 0);
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM usertable")).toInt(), 1);
    }

    // The last user with 管理 can be neither deleted nor given another right; handing the right
    // to somebody else first makes both possible.
    void lastAdminStays()
    {
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        EpassForm form(m_context.get());
        form.show();
        auto *grid = form.findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->view();
        auto *right = form.findChild<QComboBox *>(QStringLiteral("qxedit"));
        auto selectUser = [&](const QString &name) {
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                if (grid->model()->index(row, 0).data().toString() == name)
                    grid->setCurrentIndex(grid->model()->index(row, 0));
            }
            QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("uedit"))->text(), name);
        };
        auto chooseRight = [&](const QString &text) {
            right->setCurrentIndex(right->findText(text));
            emit right->activated(right->currentIndex());
        };
        // Yes would confirm any delete question, so only a refusal can keep Admin's row.
        MessageBoxCloser closer(QMessageBox::Yes);

        selectUser(QStringLiteral("Admin"));
        form.findChild<QToolButton *>(QStringLiteral("sc"))->click();
        // A single box means the warning came instead of the delete question, not after it.
        QCOMPARE(closer.boxes().size(), 1); // refused before the question
        QVERIFY(closer.lastText().contains(QStringLiteral("“Admin”是最后一个有管理权限的用户")));
        QCOMPARE(closer.boxes().first().icon, QMessageBox::Warning);
        QVERIFY(!form.hasPendingChanges());

        closer.clear();
        chooseRight(QStringLiteral("操作"));
        QCOMPARE(closer.boxes().size(), 1);
        QVERIFY(closer.lastText().contains(QStringLiteral("“Admin”")));
        // The refused change is undone on screen as well: the combo goes back to 管理.
        QCOMPARE(right->currentText(), QStringLiteral("管理"));
        QVERIFY(!form.hasPendingChanges());

        closer.clear();
        // Once 张三 holds 管理 among the unsaved edits, Admin is no longer the last, so changing
        // Admin's right raises no box.
        selectUser(QStringLiteral("张三"));
        chooseRight(QStringLiteral("管理"));
        selectUser(QStringLiteral("Admin"));
        chooseRight(QStringLiteral("财务"));
        QVERIFY(closer.texts().isEmpty());
        form.findChild<QToolButton *>(QStringLiteral("bc"))->click();
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("资料已保存!")});
        // Sorted by name, "Admin" comes first because its ASCII bytes order before the multi-byte
        // UTF-8 of 张三, giving "Admin:财务,张三:管理".
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT group_concat(用户 || ':' || 权限, ',') FROM "
                                                        "(SELECT 用户, 权限 FROM usertable ORDER BY 用户)")).toString(),
                 QStringLiteral("Admin:财务,张三:管理"));
    }

    // Another copy of the program took away the other admin meanwhile: saving refuses and writes nothing.
    void lastAdminCheckedAgainWhenSaving()
    {
        // With 老板 as a second 管理 user, the form allows taking Admin's right away.
        Sql::exec(m_db->db(), QStringLiteral("INSERT INTO usertable (用户, 权限) VALUES ('老板', '管理')"));
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        EpassForm form(m_context.get());
        form.show();
        auto *right = form.findChild<QComboBox *>(QStringLiteral("qxedit"));
        // The form opens with Admin's row current, so qxedit edits Admin.
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("uedit"))->text(), QStringLiteral("Admin"));
        right->setCurrentIndex(right->findText(QStringLiteral("操作")));
        emit right->activated(right->currentIndex());
        QVERIFY(form.hasPendingChanges());

        // 老板 is removed directly in the database after the edit was accepted, so only the check
        // made at save time can catch it.
        Sql::exec(m_db->db(), QStringLiteral("DELETE FROM usertable WHERE 用户 = '老板'"));
        MessageBoxCloser closer;
        form.findChild<QToolButton *>(QStringLiteral("bc"))->click();
        QCOMPARE(closer.boxes().size(), 1);
        QVERIFY(closer.lastText().contains(QStringLiteral("“Admin”")));
        // Admin's right is still 管理, so the refused save wrote nothing.
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT 权限 FROM usertable WHERE 用户 = 'Admin'")).toString(),
                 QStringLiteral("管理"));
    }

    // A save that fails half-way writes nothing and says so; the edits stay on screen, and the
    // next 保存 writes every one of them.
    void failedSaveKeepsTheEdits()
    {
        // The trigger aborts any insert of 王五, making that save fail after the update of 张三 was
        // already queued.
        Sql::exec(m_db->db(), QStringLiteral("CREATE TRIGGER disk_full BEFORE INSERT ON usertable WHEN NEW.用户 = '王五' "
                                             "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        EpassForm form(m_context.get());
        form.show();
        auto *grid = form.findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->view();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 0).data().toString() == QStringLiteral("张三"))
                grid->setCurrentIndex(grid->model()->index(row, 0));
        }
        ChineseTyping::replace(form.findChild<QLineEdit *>(QStringLiteral("zwedit")), QStringLiteral("仓管"));
        form.findChild<QToolButton *>(QStringLiteral("zj"))->click();
        // Both the edit to 张三 and the new row 王五 are pending at once, so one save must write both
        // or neither.
        ChineseTyping::replace(form.findChild<QLineEdit *>(QStringLiteral("uedit")), QStringLiteral("王五"));

        MessageBoxCloser closer;
        form.findChild<QToolButton *>(QStringLiteral("bc"))->click();
        QCOMPARE(closer.boxes().size(), 1);
        QVERIFY(closer.lastText().startsWith(QStringLiteral("数据保存不成功！")));
        // 张三's position is still 开单, so the update was undone together with the failed insert.
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT 职务 FROM usertable WHERE 用户 = '张三'")).toString(), QStringLiteral("开单"));
        // The form keeps the edits pending after the failure.
        QVERIFY(form.hasPendingChanges());

        Sql::exec(m_db->db(), QStringLiteral("DROP TRIGGER disk_full"));
        closer.clear();
        // With the trigger gone, the same pending edits are saved unchanged: both the update and
        // the insert land.
        form.findChild<QToolButton *>(QStringLiteral("bc"))->click();
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("资料已保存!")});
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT 职务 FROM usertable WHERE 用户 = '张三'")).toString(), QStringLiteral("仓管"));
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM usertable WHERE 用户 = '王五'")).toInt(), 1);
    }

    void operatorSeesOnlyOwnRow()
    {
        // The context needs 张三's real id, read from the table rather than assumed.
        const QVariant id = Sql::scalar(m_db->db(), QStringLiteral("SELECT id FROM usertable WHERE 用户 = '张三'"));
        m_context->setUser(id, QStringLiteral("张三"), QStringLiteral("操作"));
        EpassForm form(m_context.get());
        form.show();
        auto *grid = form.findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->view();
        // An operator sees only the row of the current user.
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("张三"));
        for (const char *name : {"zwedit", "qxedit", "zwlab", "qxlab", "zj", "sc", "tslab"})
            QVERIFY2(!form.findChild<QWidget *>(QLatin1String(name))->isVisible(), name);

        ChineseTyping::replace(form.findChild<QLineEdit *>(QStringLiteral("uedit")), QStringLiteral("张三丰"));
        MessageBoxCloser closer;
        form.findChild<QToolButton *>(QStringLiteral("bc"))->click();
        // The rename is saved to the row with that id, and the login name in the context stays as
        // typed.
        QCOMPARE(Sql::scalar(m_db->db(), QStringLiteral("SELECT 用户 FROM usertable WHERE id = :id"), {{":id", id}}).toString(),
                 QStringLiteral("张三丰"));
        QCOMPARE(m_context->loginName(), QStringLiteral("张三")); // still the name typed at log-in
        QCOMPARE(grid->model()->rowCount(), 1);
    }

private:
    // Rebuilt in init and released in cleanup, after m_context.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
};

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
