#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QCheckBox;
class QLineEdit;
class QListWidget;

// The format window in print mode for the entry page: the delivery-note formats (newest first),
// the chosen name REdit, "直接打印" and the buttons "打印 &P" and "预览 &V".
class PrintFormatDialog : public QDialog
{
    Q_OBJECT

public:
    PrintFormatDialog(const QSqlDatabase &db, const QString &customerFormat, QWidget *parent = nullptr);

signals:
    void printRequested(const QString &formatName, bool direct);
    void previewRequested(const QString &formatName);

private:
    QSqlDatabase m_db;
    QListWidget *m_list;
    QLineEdit *m_name;
    QCheckBox *m_direct;
};
