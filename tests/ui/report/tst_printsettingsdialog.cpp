/*
 * Checks PrintSettingsDialog against the 送货单(二等分) format of a fresh temporary database. Values
 * typed into its named fields are stored when the dialog is accepted, read back through
 * ReportFormats::printSettings and loaded again by a second dialog. A data-driven test covers how
 * the copy names are split. A calibration page sent to an unknown printer fails with a message
 * that names that printer.
 */
#include "core/app/AppContext.h"
#include "report/ReportDocument.h"
#include "report/ReportFormats.h"
#include "support/MessageBoxCloser.h"
#include "support/TempDatabase.h"
#include "ui/report/PrintSettingsDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// A format's printer settings as the clerk types them: kept in the format, shown again next time;
// the calibration page on a printer that is gone says which one.
class TestPrintSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db.reset(new TempDatabase);
        m_context.reset(new AppContext(m_db->db(), m_db->folder()));
        // The user has a null id but the right 管理.
        m_context->setUser(QVariant(), QStringLiteral("Admin"), QStringLiteral("管理"));
        // The optional returned by find is dereferenced directly; a fresh database holds this
        // format.
        m_id = ReportFormats::find(m_db->db(), QStringLiteral("送货单(二等分)"))->id;
    }
    void cleanup()
    {
        m_context.reset();
        m_db.reset();
    }

    void typedSettingsAreKeptWithTheFormat_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("full-width commas") << "存根，客户，回单" << QStringList{"存根", "客户", "回单"};
        // Full-width commas, 、 and commas mixed with surrounding spaces all split into the same
        // three names.
        QTest::newRow("mixed separators") << " 存根、客户, 回单 " << QStringList{"存根", "客户", "回单"};
        // An empty text gives an empty list.
        QTest::newRow("none") << "" << QStringList();
    }
    void typedSettingsAreKeptWithTheFormat()
    {
        QFETCH(QString, names);
        QFETCH(QStringList, kept);
        {
            PrintSettingsDialog dialog(m_context.get(), m_id, QStringLiteral("送货单(二等分)"));
            dialog.findChild<QDoubleSpinBox *>(QStringLiteral("offsetX"))->setValue(3);
            dialog.findChild<QDoubleSpinBox *>(QStringLiteral("offsetY"))->setValue(-2);
            dialog.findChild<QSpinBox *>(QStringLiteral("copies"))->setValue(3);
            dialog.findChild<QLineEdit *>(QStringLiteral("copyNames"))->setText(names);
            dialog.accept();
        }
        const PrintSettings stored = ReportFormats::printSettings(m_db->db(), m_id);
        // No printer was chosen, so an empty name is stored.
        QCOMPARE(stored.printer, QString());
        QCOMPARE(stored.offsetX, 3.0);
        QCOMPARE(stored.offsetY, -2.0);
        QCOMPARE(stored.copies, 3);
        QCOMPARE(stored.copyNames, kept);
        // The label was not typed in the dialog, yet lian is what comes back.
        QCOMPARE(stored.copyLabel, QStringLiteral("lian"));
        // The layout itself is untouched: the format still renders on its paper.
        QCOMPARE(ReportDocument::fromBbmc(m_db->db(), QStringLiteral("送货单(二等分)"))->reportTemplate().page.paperSize(),
                 QSizeF(241, 140));

        PrintSettingsDialog again(m_context.get(), m_id, QStringLiteral("送货单(二等分)"));
        // A second dialog on the same format loads exactly the settings that were stored.
        QCOMPARE(again.settings(), stored);
    }

    void calibrationOnAMissingPrinterNamesIt()
    {
        PrintSettings settings;
        settings.printer = QStringLiteral("针式打印机");
        ReportFormats::setPrintSettings(m_db->db(), m_id, settings);
        PrintSettingsDialog dialog(m_context.get(), m_id, QStringLiteral("送货单(二等分)"));
        // The printer box still shows the stored name even though no such printer exists.
        QVERIFY(dialog.findChild<QComboBox *>(QStringLiteral("printer"))->currentText().contains(QStringLiteral("针式打印机")));
        MessageBoxCloser closer;
        // printCalibration returns false and shows a message that begins with the missing
        // printer's name.
        QVERIFY(!dialog.printCalibration());
        QVERIFY2(closer.lastText().startsWith(QStringLiteral("找不到打印机“针式打印机”")), qPrintable(closer.lastText()));
    }

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<AppContext> m_context;
    qint64 m_id = 0;
};

QTEST_MAIN(TestPrintSettingsDialog)
#include "tst_printsettingsdialog.moc"
