#pragma once

#include <QDialog>

class AppContext;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// "数据恢复" (sjhf_form): puts a backup in place of the live database. Only one of our databases
// that passes its check is taken; the replaced one is kept beside it so the restore can be undone,
// and the program goes on with the restored data. On a server install it only says that the server's
// administrator restores the database.
class SjhfForm : public QDialog
{
    Q_OBJECT

public:
    explicit SjhfForm(AppContext *context, QWidget *parent = nullptr);

    // "恢复 F2": true when the backup is now the live database.
    bool restore();
    // Where the data from before the last restore in this window was kept (empty when none).
    QString keptFile() const { return m_keptFile; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chooseFile();
    void setBusy(bool busy);

    AppContext *m_context;
    QLabel *m_lastTime;
    QLineEdit *m_file;
    QToolButton *m_chooseFile;
    QProgressBar *m_progress;
    QLabel *m_kept;
    QPushButton *m_restore;
    QPushButton *m_close;
    QString m_keptFile;
};
