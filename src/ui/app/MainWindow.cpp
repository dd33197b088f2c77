#include "ui/app/MainWindow.h"

#include "core/app/AppContext.h"
#include "ui/app/AppTitle.h"

#include <QLabel>
#include <QStatusBar>

MainWindow::MainWindow(AppContext *context, QWidget *parent)
    : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppTitle::text());
    auto *label = new QLabel(QStringLiteral("数据文件：%1").arg(m_context->filePath(QStringLiteral("trfp.mdb"))), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    statusBar();
}
