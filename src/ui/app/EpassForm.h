#pragma once

#include <QWidget>

class AppContext;
class DataGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QToolButton;
class UserListModel;

// epassForm: users, their passwords and rights, edited in one batch written by "保存&S".
// Administrators see every user; anybody else sees and changes only the own name and password.
// Passwords are shown as an empty box: an untouched box keeps the stored password, a typed one
// replaces it (stored as a salted digest), a box emptied by the user removes the password.
// Deleting or demoting the last user with 管理 is refused at once and again when saving.
class EpassForm : public QWidget
{
    Q_OBJECT

public:
    explicit EpassForm(AppContext *context, QWidget *parent = nullptr);

    bool hasPendingChanges() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload();
    void showCurrentRow();
    void writeField(const QString &column, const QVariant &value);
    int currentSourceRow() const;
    int firstShownRow() const;
    void selectSourceRow(int row);
    void add();
    void edit();
    void save();
    void remove();
    void cancel();

    AppContext *m_context;
    UserListModel *m_model;
    QSortFilterProxyModel *m_proxy;
    DataGrid *m_grid;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_job;
    QComboBox *m_right;
    QLabel *m_jobLabel;
    QLabel *m_rightLabel;
    QLabel *m_hint;
    QToolButton *m_add;
    QToolButton *m_delete;
    bool m_loading = false;
};
