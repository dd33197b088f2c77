#pragma once

#include <QDialog>

class AppContext;
class QPushButton;

// "数据备份及恢复" (sjbfForm): opens the backup window for everybody and the restore window for
// users with the right "管理", checked at the click.
class SjbfForm : public QDialog
{
    Q_OBJECT

public:
    explicit SjbfForm(AppContext *context, QWidget *parent = nullptr);

private:
    void openBackup();
    void openRestore();

    AppContext *m_context;
};
