#pragma once

// For the screens' tests (they link the widget layer): modal windows opened by a click, and the
// print button of the report preview a screen opens.

#include "ui/report/ReportPreview.h"

#include <QApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>

// Acts on the next modal window of type T as soon as it is the active one, inside the event loop
// the caller's click starts. The returned timer stops waiting when deleted.
template<typename T>
QTimer *whenShown(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(window);
    });
    timer->start();
    return timer;
}

// Runs open (which should show a report preview), presses the preview's 打印(P), cancels a print
// dialog if one opens, and closes the preview. Message boxes are left to the caller's closer.
struct PreviewPrint
{
    bool previewShown = false;
    bool dialogOpened = false;

    static PreviewPrint press(const std::function<void()> &open)
    {
        PreviewPrint result;
        QPointer<QTimer> waiting = whenShown<ReportPreview>([&result](ReportPreview *preview) {
            result.previewShown = true;
            QPointer<QTimer> dialog = whenShown<QPrintDialog>([&result](QPrintDialog *d) {
                result.dialogOpened = true;
                d->reject();
            });
            preview->findChild<QPushButton *>(QStringLiteral("print"))->click();
            delete dialog.data();
            preview->reject();
        });
        open();
        delete waiting.data();
        return result;
    }
};
