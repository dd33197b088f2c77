#include "report/render/RenderedPage.h"
#include "ui/report/ReportPreview.h"
#include "ui/report/ReportPageView.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestReportPreview : public QObject
{
    Q_OBJECT

private:
    static QList<RenderedPage> pages(int count)
    {
        QList<RenderedPage> list;
        for (int i = 0; i < count; ++i) {
            RenderedPage page;
            page.paperSize = QSizeF(241, 140);
            ReportItem text;
            text.text = QStringLiteral("第%1页").arg(i + 1);
            page.elements.append(text);
            list.append(page);
        }
        return list;
    }

private slots:
    void pagesThroughAndZooms()
    {
        ReportPreview preview(pages(3));
        auto *label = preview.findChild<QLabel *>(QStringLiteral("pageLabel"));
        const auto click = [&preview](const char *name) {
            preview.findChild<QPushButton *>(QString::fromLatin1(name))->click();
        };
        QCOMPARE(label->text(), QStringLiteral("第 1 页 / 共 3 页"));
        click("nextPage");
        click("nextPage");
        click("nextPage");
        QCOMPARE(preview.currentPage(), 2);
        QCOMPARE(label->text(), QStringLiteral("第 3 页 / 共 3 页"));
        click("firstPage");
        QCOMPARE(preview.currentPage(), 0);
        click("lastPage");
        QCOMPARE(preview.currentPage(), 2);

        auto *view = preview.findChild<ReportPageView *>(QStringLiteral("pageView"));
        const int width = view->width();
        click("zoomIn");
        QVERIFY(view->width() > width * 1.2);
        // The page is drawn to scale: 241 mm at the zoom.
        QVERIFY(std::abs(view->width() - 241 * view->pixelsPerMm()) < 3);
    }

    void emptyReportSaysSo()
    {
        ReportPreview preview({});
        QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("pageLabel"))->text(), QStringLiteral("没有可打印的内容"));
    }
};

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
