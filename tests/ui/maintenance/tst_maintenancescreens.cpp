/*
 * Drives the backup, restore and combined maintenance windows, and the main frame around them, on
 * a TempDatabase whose folder serves as the program folder. init gives each test a fresh database
 * and AppContext with a 管理 user and three printed notes, and cleanup drops them again. Modal
 * windows opened inside a click are reached by whenShown's polling timer, and message boxes by
 * MessageBoxCloser, whose texts, titles and icons the tests compare. Results are read from note
 * counts, the recorded last backup, kept files beside the database, the context's
 * databaseReplacing and databaseReplaced signals, and the frame's tree and pages after restores
 * and closes.
 */
#include "core/app/AppContext.h"
#include "core/db/Database.h"
#include "core/db/Sql.h"
#include "core/maintenance/AutomaticBackup.h"
#include "core/maintenance/Backup.h"
#include "support/MessageBoxCloser.h"
#include "support/NoteFixture.h"
#include "support/ScratchServerDatabase.h"
#include "support/TempDatabase.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PageHost.h"
#include "ui/delivery/DeliveryScreens.h"
#include "ui/delivery/EntryPage.h"
#include "ui/delivery/RegisterPage.h"
#include "ui/delivery/RegisterScreens.h"
#include "ui/maintenance/MaintenanceScreens.h"
#include "ui/maintenance/SjbfForm.h"
#include "ui/maintenance/SjbkForm.h"
#include "ui/maintenance/SjhfForm.h"
#include "ui/masterdata/CustomerTreePanel.h"
#include "ui/masterdata/ProductScreens.h"

#include "core/delivery/NoteListModel.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Acts on the next modal window of type T (other than the one already open) as soon as it is the
// active one, inside the event loop the caller's click starts. Deleting the timer stops the wait.
template<typename T>
QTimer *whenShown(std::function<void(T *)> action, const QWidget *alreadyOpen = nullptr)
{
    // The timer has no parent: it deletes itself once its action has run, or the caller deletes it
    // through the returned pointer when no window comes.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The timer is the connection's context object, so the lambda goes away with it.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, alreadyOpen] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        // alreadyOpen lets a caller whose own dialog is the active modal one wait for a second
        // dialog; a window not yet visible is passed over until a later tick.
        if (!window || window == alreadyOpen || !window->isVisible())
            return;
        timer->stop();
        // deleteLater, since this runs inside the timer's own timeout.
        timer->deleteLater();
        action(window);
    });
    timer->start();
    return timer;
}

// Walks every item, children included, and sorts the column-0 texts so comparisons ignore tree
// order; duplicate names are kept.
QStringList treeNames(QTreeWidget *tree)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        names << (*it)->text(0);
    names.sort();
    return names;
}

} // namespace

// The backup and restore windows as a user drives them, and the frame around them: the screens
// reload on restored data, the backup on close and its warning at the next start.
class TestMaintenanceScreens : public QObject
{
    Q_OBJECT

private:
    // Made in init and released in cleanup, the context before the database it was built on.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;

    // Counts notes through the test database's connection; restores replace its contents, so this
    // reads whatever data is current.
    int notes() const { return NoteFixture::count(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM shd")); }
    QString program() const { return m_db->folder(); }
    // Restores keep the replaced data as files named trfp.mdb.* in the program folder; this lists
    // them by name.
    QStringList keptFiles() const { return QDir(program()).entryList({QStringLiteral("trfp.mdb.*")}); }

    template<typename T>
    static T *child(QWidget *window, const char *name)
    {
        // A missing name aborts the whole run with qFatal, so a renamed widget shows by name, not
        // as a null pointer.
        T *widget = window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }

    static void click(QWidget *window, const char *name) { child<QAbstractButton>(window, name)->click(); }

    // The frame gets the delivery, register, product and maintenance screens before start(), since
    // the tests open SpForm and the three maintenance windows by name through it.
    std::unique_ptr<MainWindow> startWindow()
    {
        auto window = std::make_unique<MainWindow>(m_context.get());
        DeliveryScreens::install(window.get(), m_context.get());
        RegisterScreens::install(window.get(), m_context.get());
        ProductScreens::install(window.get(), m_context.get());
        MaintenanceScreens::install(window.get(), m_context.get());
        window->start();
        return window;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_context = std::make_unique<AppContext>(m_db->db(), m_db->folder());
        m_context->setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        // Notes A0, A1 and A2 for 甲公司, so notes() starts at 3 in every test.
        for (int i = 0; i < 3; ++i)
            NoteFixture::note(m_db->db(), QStringLiteral("A%1").arg(i), QStringLiteral("甲公司"), QStringLiteral("已打印"));
    }
    void cleanup()
    {
        m_context.reset();
        m_db.reset();
    }

    void backupWindow()
    {
        SjbkForm form(m_context.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.objectName(), QStringLiteral("sjbk_form"));
        QCOMPARE(form.windowTitle(), QStringLiteral("数据备份"));
        QCOMPARE(child<QPushButton>(&form, "BitBtn1")->text(), QStringLiteral("备份 F2"));
        QCOMPARE(child<QPushButton>(&form, "BitBtn2")->text(), QStringLiteral("关闭 Esc"));
        // Never backed up: both lines empty; the target is today's folder, made on show.
        QCOMPARE(child<QLabel>(&form, "bk_lab")->text(), QString());
        // The last-backup time and path labels stay empty until a backup is recorded.
        QCOMPARE(child<QLabel>(&form, "pthm")->text(), QString());
        auto *folder = child<QLineEdit>(&form, "fpth_edit");
        const QString today = Backup::dayFolder(program(), QDate::currentDate());
        QCOMPARE(folder->text(), QDir::toNativeSeparators(today));
        QVERIFY(QFileInfo(today).isDir());

        // An empty path is refused with a single warning titled 信息, and no backup is recorded.
        MessageBoxCloser closer;
        folder->clear();
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(closer.boxes().size(), 1);
        QCOMPARE(closer.boxes().first().text, QStringLiteral("数据备份保存路径不能为空!"));
        QCOMPARE(closer.boxes().first().title, QStringLiteral("信息"));
        QCOMPARE(closer.boxes().first().icon, QMessageBox::Warning);
        QCOMPARE(Backup::last(m_db->db()).time, QString());

        QTemporaryDir target;
        folder->setText(QDir::toNativeSeparators(target.path()));
        closer.clear();
        // The form is made active again before the second F2 so the key goes to it after the
        // message box.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("数据备份完毕!")});
        QCOMPARE(closer.boxes().first().icon, QMessageBox::Information);
        // checkRestorable returns an empty string for a file that a restore would accept.
        QCOMPARE(Backup::checkRestorable(target.filePath(QStringLiteral("trfp.mdb"))), QString());
        const Backup::LastBackup last = Backup::last(m_db->db());
        QVERIFY(last.time.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        const QString shown = child<QLabel>(&form, "bk_lab")->text();
        // The label shows the recorded time followed by the weekday, which is why the restore
        // window's label is checked for 星期.
        QVERIFY2(shown.startsWith(last.time + QStringLiteral(" 星期")), qPrintable(shown));
        QCOMPARE(child<QLabel>(&form, "pthm")->text(), QDir::toNativeSeparators(target.path()));
        auto *progress = child<QProgressBar>(&form, "ProgressBar1");
        QVERIFY(progress->maximum() > 1);
        // The bar ends full, with a maximum above 1, so it counted steps.
        QCOMPARE(progress->value(), progress->maximum());

        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));

        // Shown again, it starts from the recorded backup.
        SjbkForm again(m_context.get());
        again.show();
        // A new window reads the recorded backup, so it shows the same line without a new backup.
        QCOMPARE(child<QLabel>(&again, "bk_lab")->text(), shown);
    }

    void failedBackupSaysWhyAndChangesNothing()
    {
        SjbkForm form(m_context.get());
        form.show();
        QTemporaryDir target;
        const QString missing = target.filePath(QStringLiteral("没有这个文件夹"));
        // A folder inside an existing temporary folder that was never made, so the backup fails.
        child<QLineEdit>(&form, "fpth_edit")->setText(missing);
        MessageBoxCloser closer;
        click(&form, "BitBtn1");
        QCOMPARE(closer.boxes().size(), 1);
        // The one message is a critical box that names the path; no completion text follows it.
        QVERIFY2(closer.lastText().contains(QStringLiteral("备份没有完成")), qPrintable(closer.lastText()));
        QVERIFY(closer.lastText().contains(QDir::toNativeSeparators(missing)));
        QVERIFY(!closer.lastText().contains(QStringLiteral("数据备份完毕")));
        QCOMPARE(closer.boxes().first().icon, QMessageBox::Critical);
        QCOMPARE(child<QLabel>(&form, "bk_lab")->text(), QString());
        QCOMPARE(Backup::last(m_db->db()).time, QString());
        // A failed backup records nothing and leaves the button usable for another try.
        QVERIFY(child<QPushButton>(&form, "BitBtn1")->isEnabled());
    }

    void folderAndFileDialogs()
    {
        QTemporaryDir chosen;
        SjbkForm backup(m_context.get());
        backup.show();
        auto *folder = child<QLineEdit>(&backup, "fpth_edit");
        QString title;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            title = dialog->windowTitle();
            dialog->reject();
        });
        click(&backup, "SpeedButton3");
        QCOMPARE(title, QStringLiteral("选择保存路径"));
        // The dialog's cancel clears the field rather than keeping its earlier value.
        QCOMPARE(folder->text(), QString()); // cancelled: empty, so the next backup is refused
        // The path typed into the dialog's name box, then its OK button.
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            // The path is typed into the dialog's name box and accepted, as a user would; the
            // result is compared after cleaning separators.
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(chosen.path());
            static_cast<QDialog *>(dialog)->accept();
        });
        click(&backup, "SpeedButton3");
        QCOMPARE(QDir::cleanPath(QDir::fromNativeSeparators(folder->text())), QDir::cleanPath(chosen.path()));

        // backupTo returns the written file, which the restore window offers as its preset path.
        const QString file = Backup::backupTo(m_db->db(), chosen.path());
        SjhfForm restore(m_context.get());
        restore.show();
        auto *path = child<QLineEdit>(&restore, "fbk_edit");
        QCOMPARE(path->text(), QDir::toNativeSeparators(file));
        whenShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
        click(&restore, "SpeedButton1");
        // Cancelling the file dialog clears the preset path.
        QCOMPARE(path->text(), QString());
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file);
            static_cast<QDialog *>(dialog)->accept();
        });
        click(&restore, "SpeedButton1");
        QCOMPARE(QDir::fromNativeSeparators(path->text()), file);
    }

    void restoreWindowRefusesWhatItCannotUse()
    {
        QTemporaryDir elsewhere;
        SjhfForm form(m_context.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.objectName(), QStringLiteral("sjhf_form"));
        QCOMPARE(form.windowTitle(), QStringLiteral("数据恢复"));
        QCOMPARE(child<QPushButton>(&form, "BitBtn1")->text(), QStringLiteral("恢复 F2"));
        QCOMPARE(child<QPushButton>(&form, "BitBtn2")->text(), QStringLiteral("关闭 Esc"));
        // Never backed up: no time and no preset file.
        QCOMPARE(child<QLabel>(&form, "lbk_time")->text(), QString());
        auto *path = child<QLineEdit>(&form, "fbk_edit");
        QCOMPARE(path->text(), QString());
        // Spies are made before any click so a replacement done by a refused restore would show
        // here.
        QSignalSpy replacing(m_context.get(), &AppContext::databaseReplacing);
        QSignalSpy replaced(m_context.get(), &AppContext::databaseReplaced);

        // The closer answers Yes unless told otherwise; the empty path is refused before any
        // question is asked.
        MessageBoxCloser closer(QMessageBox::Yes);
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(closer.boxes().size(), 1);
        QCOMPARE(closer.boxes().first().text, QStringLiteral("数据保存路径不能为空!"));
        QCOMPARE(closer.boxes().first().title, QStringLiteral("提示信息"));
        QCOMPARE(closer.boxes().first().icon, QMessageBox::Warning);

        // A text file named like a database file, so only its contents make the restore fail.
        const QString text = elsewhere.filePath(QStringLiteral("trfp.mdb"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("送货单号,客户\nA0,甲公司\n");
        file.close();
        path->setText(text);

        // Answering No changes nothing.
        closer.clear();
        closer.setAnswer(QMessageBox::No);
        click(&form, "BitBtn1");
        // Answering No shows only the question and goes no further.
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("您是否确定恢复备份资料吗?")});
        QCOMPARE(closer.boxes().first().title, QStringLiteral("提示信息"));
        QCOMPARE(closer.boxes().first().icon, QMessageBox::Warning);

        closer.clear();
        closer.setAnswer(QMessageBox::Yes);
        click(&form, "BitBtn1");
        // The question, then a critical failure naming 没有恢复; the database stays open with its
        // three notes, no file is kept and the button stays enabled.
        QCOMPARE(closer.boxes().size(), 2);
        QVERIFY2(closer.lastText().contains(QStringLiteral("没有恢复")), qPrintable(closer.lastText()));
        QVERIFY(!closer.texts().contains(QStringLiteral("数据恢复完毕!")));
        QCOMPARE(closer.boxes().last().icon, QMessageBox::Critical);
        QCOMPARE(replaced.size(), 0);
        QVERIFY(m_db->db().isOpen());
        QCOMPARE(notes(), 3);
        QCOMPARE(keptFiles(), QStringList());
        QVERIFY(!child<QLabel>(&form, "keptLabel")->isVisible());
        QVERIFY(child<QPushButton>(&form, "BitBtn1")->isEnabled());

        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    void goodRestoreThenUndo()
    {
        QTemporaryDir elsewhere;
        Backup::backupTo(m_db->db(), elsewhere.path());
        // The backup holds three notes; LATE exists only in the live data, so it tells the two
        // apart.
        NoteFixture::note(m_db->db(), QStringLiteral("LATE"), QStringLiteral("甲公司"), QStringLiteral("未打印"));
        QCOMPARE(notes(), 4);

        SjhfForm form(m_context.get());
        form.show();
        QVERIFY(child<QLabel>(&form, "lbk_time")->text().contains(QStringLiteral("星期")));
        QSignalSpy replacing(m_context.get(), &AppContext::databaseReplacing);
        QSignalSpy replaced(m_context.get(), &AppContext::databaseReplaced);
        MessageBoxCloser closer(QMessageBox::Yes);
        click(&form, "BitBtn1"); // preset to the last backup
        // The preset path is the last backup; a good restore asks once, reports completion and
        // sends each signal once, bringing the count back to 3.
        QCOMPARE(closer.texts(), (QStringList{QStringLiteral("您是否确定恢复备份资料吗?"), QStringLiteral("数据恢复完毕!")}));
        QCOMPARE(replacing.size(), 1);
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(notes(), 3);
        auto *progress = child<QProgressBar>(&form, "ProgressBar1");
        QCOMPARE(progress->value(), progress->maximum());
        // The replaced data is kept as one trfp.mdb.* file, whose path the window returns and
        // shows in keptLabel.
        QCOMPARE(keptFiles().size(), 1);
        QCOMPARE(QFileInfo(form.keptFile()).fileName(), keptFiles().first());
        auto *kept = child<QLabel>(&form, "keptLabel");
        QVERIFY(kept->isVisible());
        QVERIFY(kept->text().contains(QDir::toNativeSeparators(form.keptFile())));

        // The kept file undoes it.
        child<QLineEdit>(&form, "fbk_edit")->setText(form.keptFile());
        closer.clear();
        click(&form, "BitBtn1");
        QCOMPARE(closer.lastText(), QStringLiteral("数据恢复完毕!"));
        // Restoring the kept file undoes the restore, LATE included, and sends databaseReplaced a
        // second time.
        QCOMPARE(notes(), 4);
        QCOMPARE(NoteFixture::count(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM shd WHERE 送货单号 = 'LATE'")), 1);
        QCOMPARE(replaced.size(), 2);
    }

    // On a server install the window offers no file and only says who restores there.
    void restoreWindowOnAServerSaysWhoRestores()
    {
        // Runs only where a scratch server database can be made; otherwise the reason becomes the
        // skip message.
        if (const QString why = ScratchServerDatabase::unavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        ScratchServerDatabase server(QStringLiteral("server"));
        server.makeNoteTables({QStringLiteral("A0"), QStringLiteral("A1")});
        QTemporaryDir elsewhere;
        const QString backup = Backup::backupTo(server.db(), elsewhere.path());
        AppContext context(server.db(), m_db->folder());
        context.setUser(1, QStringLiteral("Admin"), QStringLiteral("管理"));
        const auto serverNotes = [&] { return NoteFixture::count(server.db(), QStringLiteral("SELECT COUNT(*) FROM shd")); };

        SjhfForm form(&context);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(child<QLabel>(&form, "lbk_time")->text().contains(QStringLiteral("星期")));
        auto *path = child<QLineEdit>(&form, "fbk_edit");
        // On a server install no backup file is preset, even though the last backup time is shown.
        QCOMPARE(path->text(), QString());
        path->setText(backup);
        QSignalSpy replacing(&context, &AppContext::databaseReplacing);
        MessageBoxCloser closer(QMessageBox::Yes);
        QTest::keyClick(&form, Qt::Key_F2);
        // A Yes answer is ready, yet the only message is the refusal: no question is asked,
        // nothing is replaced and the two server notes remain.
        QCOMPARE(closer.texts(), QStringList{Backup::serverRestoreRefusal});
        QCOMPARE(closer.boxes().first().icon, QMessageBox::Warning);
        QCOMPARE(replacing.size(), 0);
        QVERIFY(server.db().isOpen());
        QCOMPARE(serverNotes(), 2);
        QVERIFY(!child<QLabel>(&form, "keptLabel")->isVisible());
        QVERIFY(child<QPushButton>(&form, "BitBtn1")->isEnabled());
    }

    void combinedWindowChecksTheRightAtTheClick_data()
    {
        // right is the user's right at the click; mayRestore says whether the restore window may
        // open.
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("mayRestore");
        QTest::newRow("管理") << "管理" << true;
        QTest::newRow("财务") << "财务" << false;
        QTest::newRow("操作") << "操作" << false;
        QTest::newRow("none") << "" << false;
    }

    void combinedWindowChecksTheRightAtTheClick()
    {
        QFETCH(QString, right);
        QFETCH(bool, mayRestore);
        // The window is built under 管理; the right under test is set only after it is shown.
        m_context->setUser(1, QStringLiteral("someone"), QStringLiteral("管理"));
        SjbfForm form(m_context.get());
        QCOMPARE(form.objectName(), QStringLiteral("sjbfForm"));
        QCOMPARE(form.windowTitle(), QStringLiteral("数据备份及恢复"));
        QCOMPARE(child<QPushButton>(&form, "sjbk")->text(), QStringLiteral("数据备份"));
        QCOMPARE(child<QPushButton>(&form, "sjhf")->text(), QStringLiteral("数据恢复"));
        QCOMPARE(child<QPushButton>(&form, "gb")->text(), QStringLiteral("关闭&X"));
        form.show();
        // The right counts as it is when the button is clicked, not when the window opened.
        m_context->setUser(1, QStringLiteral("someone"), right);

        QStringList opened;
        // &form keeps the combined window, itself a dialog, from being taken for the one the click
        // opens.
        whenShown<QDialog>([&](QDialog *window) {
            opened << window->objectName();
            window->reject();
        }, &form);
        click(&form, "sjbk");
        // The backup window opens whatever the right.
        QCOMPARE(opened, QStringList{QStringLiteral("sjbk_form")});

        MessageBoxCloser closer;
        opened.clear();
        QPointer<QTimer> waiting = whenShown<SjhfForm>([&](SjhfForm *window) {
            opened << window->objectName();
            window->reject();
        });
        click(&form, "sjhf");
        // The wait lets a matching window show; a fired timer has deleted itself by then, so the
        // QPointer is null and the delete does nothing.
        QTest::qWait(50);
        delete waiting.data();
        if (mayRestore) {
            QCOMPARE(opened, QStringList{QStringLiteral("sjhf_form")});
            QCOMPARE(closer.boxes().size(), 0);
        } else {
            QCOMPARE(opened, QStringList());
            QCOMPARE(closer.texts(), QStringList{QStringLiteral("您没有权限使用此功能！")});
            QCOMPARE(closer.boxes().first().title, QStringLiteral("信息"));
            QCOMPARE(closer.boxes().first().icon, QMessageBox::Warning);
        }
        click(&form, "gb");
        QVERIFY(!form.isVisible());
    }

    void frameOpensTheWindows()
    {
        auto window = startWindow();
        // Each maintenance window opens through the frame by its object name, as a modal dialog.
        for (const char *name : {"sjbk_form", "sjhf_form", "sjbfForm"}) {
            QString opened;
            whenShown<QDialog>([&](QDialog *dialog) {
                opened = dialog->objectName();
                dialog->reject();
            });
            QVERIFY(window->openScreen(QLatin1String(name)));
            QCOMPARE(opened, QLatin1String(name));
        }
    }

    // After a restore the tree, the entry page and the register work on the restored data, and
    // pages opened before it are closed (their edits went into the kept file).
    void screensReloadAfterARestore()
    {
        QTemporaryDir elsewhere;
        // 甲公司 is in the backup; 乙公司 and the LATE note are added after it, so they exist only in
        // the live data.
        Sql::exec(m_db->db(), QStringLiteral("INSERT INTO cust (fatherid, 客户名称) VALUES (0, '甲公司')"));
        const QString backup = Backup::backupTo(m_db->db(), elsewhere.path());
        Sql::exec(m_db->db(), QStringLiteral("INSERT INTO cust (fatherid, 客户名称) VALUES (0, '乙公司')"));
        NoteFixture::note(m_db->db(), QStringLiteral("LATE"), QStringLiteral("甲公司"), QStringLiteral("未打印"));

        auto window = startWindow();
        QTreeWidget *tree = window->customerTree();
        const QStringList namesBefore = treeNames(tree);
        QVERIFY(namesBefore.contains(QStringLiteral("乙公司")));
        QVERIFY(namesBefore.contains(QStringLiteral("甲公司")));
        auto *panel = window->findChild<CustomerTreePanel *>();
        QTreeWidgetItem *first = tree->findItems(QStringLiteral("甲公司"), Qt::MatchExactly).first();
        auto *registerPage = window->findChild<RegisterPage *>();
        tree->setCurrentItem(first);
        emit panel->customerClicked(panel->selectedPsid());
        // 甲公司 has A0, A1, A2 and LATE, four notes.
        QTRY_COMPARE(registerPage->notes()->rowCount(), 4);
        // The entry page works on a customer the backup does not know.
        tree->setCurrentItem(tree->findItems(QStringLiteral("乙公司"), Qt::MatchExactly).first());
        auto *entryPage = window->findChild<EntryPage *>();
        QCOMPARE(entryPage->customerName(), QStringLiteral("乙公司"));
        QVERIFY(window->openScreen(QStringLiteral("SpForm")));
        // SpForm is open as a page; a restore is expected to close it.
        const int pagesBefore = window->pages()->count();

        SjhfForm form(m_context.get(), window.get());
        child<QLineEdit>(&form, "fbk_edit")->setText(backup);
        MessageBoxCloser closer(QMessageBox::Yes);
        QVERIFY(form.restore());
        QCOMPARE(closer.lastText(), QStringLiteral("数据恢复完毕!"));
        QStringList namesAfter = namesBefore;
        namesAfter.removeOne(QStringLiteral("乙公司"));
        // After the restore the tree lacks 乙公司, the register shows the backup's three notes, and
        // the entry page follows the tree's current item, which cannot be 乙公司.
        QCOMPARE(treeNames(tree), namesAfter);
        QCOMPARE(registerPage->notes()->rowCount(), 3);
        QVERIFY(tree->currentItem());
        QCOMPARE(entryPage->customerName(), tree->currentItem()->text(0));
        QVERIFY(entryPage->customerName() != QStringLiteral("乙公司"));
        // The page opened before the restore is gone and the frame no longer has SpForm open.
        QCOMPARE(window->pages()->count(), pagesBefore - 1);
        QVERIFY(!window->pages()->openScreen(QStringLiteral("SpForm")));
        // Pages opened afresh read the restored data.
        QVERIFY(window->openScreen(QStringLiteral("SpForm")));

        // Undone: the customer chosen meanwhile stays chosen, the other one is back.
        tree->setCurrentItem(tree->findItems(QStringLiteral("甲公司"), Qt::MatchExactly).first());
        // 甲公司 is not the first item, so its staying chosen after the undo is not just a move to
        // the first row.
        QVERIFY(tree->topLevelItem(0)->text(0) != QStringLiteral("甲公司"));
        child<QLineEdit>(&form, "fbk_edit")->setText(form.keptFile());
        QVERIFY(form.restore());
        QCOMPARE(treeNames(tree), namesBefore);
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("甲公司"));
        QCOMPARE(entryPage->customerName(), QStringLiteral("甲公司"));
        // The undo brings 乙公司 and LATE back and leaves 甲公司 current in the tree and the entry page.
        QCOMPARE(registerPage->notes()->rowCount(), 4);
    }

    void automaticBackupWhenTheWindowCloses()
    {
        QString day;
        {
            auto window = startWindow();
            day = window->dayBackupFolder();
            QVERIFY(QFileInfo(day).isDir());
            // The day folder exists from the start, but the backup file appears only when the
            // window closes.
            QVERIFY(!QFile::exists(QDir(day).filePath(QStringLiteral("trfp.mdb"))));
            window->show();
            QVERIFY(window->close());
        }
        QCOMPARE(Backup::checkRestorable(QDir(day).filePath(QStringLiteral("trfp.mdb"))), QString());
        QCOMPARE(Backup::last(m_db->db()).folder, QDir::toNativeSeparators(day));
        // A good close leaves no failure notice for the next start.
        QCOMPARE(AutomaticBackup::failureNotice(program()), QString());
        {
            auto window = startWindow();
            // Nothing failed, so the frame shows no warning at start.
            QVERIFY(!window->findChild<QLabel *>(QStringLiteral("backupWarning")));
            // The day folder goes away while the program runs: the close still works.
            QVERIFY(QDir(day).removeRecursively());
            // A plain file takes the folder's name, so the closing backup cannot write into it;
            // the close must still succeed and hide the window.
            QFile blocker(day);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            window->show();
            QVERIFY(window->close());
            QVERIFY(!window->isVisible());
        }
        // The blocker is removed so the day folder can be made again for the following closes.
        QFile::remove(day);
        {
            // The next start says so, in one line of the status bar.
            auto window = startWindow();
            auto *warning = window->findChild<QLabel *>(QStringLiteral("backupWarning"));
            QVERIFY(warning);
            QCOMPARE(warning->parentWidget(), window->statusBar());
            QVERIFY2(warning->text().contains(QStringLiteral("自动备份没有完成")), qPrintable(warning->text()));
            // The warning stays on one line inside the status bar.
            QVERIFY(!warning->text().contains(u'\n'));
            QVERIFY(window->close());
        }
        // That close worked again, so the start after it is quiet.
        auto window = startWindow();
        QVERIFY(!window->findChild<QLabel *>(QStringLiteral("backupWarning")));
    }
};

QTEST_MAIN(TestMaintenanceScreens)
#include "tst_maintenancescreens.moc"
