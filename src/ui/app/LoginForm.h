#pragma once

#include <QDialog>

class AppContext;
class QComboBox;
class QLineEdit;
class QPushButton;

// loginForm: admits a user by name and password before the main window shows.
// Accepted: the user is set on the context. Rejected ("&X 退出"): the program ends.
class LoginForm : public QDialog
{
    Q_OBJECT

public:
    explicit LoginForm(AppContext *context, QWidget *parent = nullptr);

    void reject() override; // Escape does not close the window: only "&X 退出" does

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void tryLogin();

    AppContext *m_context;
    QComboBox *m_uid;
    QLineEdit *m_password;
    QPushButton *m_loginButton;
};
