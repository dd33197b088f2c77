#include "report/ReportFixtures.h"

#include "core/common/CoreError.h"
#include "print/ReportPrinter.h"
#include "report/ReportDocument.h"

#include <QtTest>

using namespace ReportFixtures;

// Printer output, the part of the report path that needs Qt PrintSupport.
class TestReportPrinter : public QObject
{
    Q_OBJECT

private slots:
    void unknownPrinterIsAClearError()
    {
        ReportDocument doc(deliveryNote());
        doc.reportTemplate().print.printer = QStringLiteral("没有这台打印机");
        try {
            ReportPrinter::printDirect(doc);
            QFAIL("printed on a printer that does not exist");
        } catch (const CoreError &error) {
            QVERIFY(error.userMessage().contains(QStringLiteral("没有这台打印机")));
        }
    }
};

QTEST_MAIN(TestReportPrinter)
#include "tst_reportprinter.moc"
