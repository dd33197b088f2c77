#pragma once

#include <QDialog>

class AppContext;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// "数据备份" (sjbk_form): the last backup's time and folder, the target folder preset to today's
// folder below 数据备份, and the backup itself with its progress.
class SjbkForm : public QDialog
{
    Q_OBJECT

public:
    explicit SjbkForm(AppContext *context, QWidget *parent = nullptr);

    // "备份 F2": true when a backup was taken and counted.
    bool backUp();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showLastBackup();
    void chooseFolder();
    void setBusy(bool busy);

    AppContext *m_context;
    QLabel *m_lastTime;
    QLabel *m_lastFolder;
    QLineEdit *m_folder;
    QToolButton *m_chooseFolder;
    QProgressBar *m_progress;
    QPushButton *m_backUp;
    QPushButton *m_close;
};
