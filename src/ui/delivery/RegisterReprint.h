#pragma once

#include <QObject>

class AppContext;
class QWidget;
class SprnForm;

// "打印记录": the format window in its register mode ("s") on one stored note. 打印 posts the note
// when it is still unprinted and prints it (straight to the printer when 直接打印 is set, else
// through the preview); 预览 shows the note as stored. Windows and messages open over the page.
class RegisterReprint : public QObject
{
    Q_OBJECT

public:
    RegisterReprint(AppContext *context, QWidget *page);

    // Runs the format window, with formatName preset, until it is closed.
    void run(qint64 psid, const QString &formatName);
    // 打印 with the chosen format; false when nothing was printed, so the window stays open.
    bool print(qint64 psid, const QString &formatName, bool direct);
    void preview(qint64 psid, const QString &formatName, QWidget *formatWindow);

private:
    AppContext *m_context;
    QWidget *m_page;
};
