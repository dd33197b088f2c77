/*
 * Login dialog that asks for a user name and password before the main window appears. Each time it
 * is shown it refills the name list from the database, proposes Admin and centres itself. An event
 * filter turns Enter into a step to the next box, and the login button runs tryLogin, which asks
 * Login::check and either warns and stays open or stores the user on the context and accepts. Only
 * a successful login or the quit button ends it, since reject does nothing.
 */
#include "ui/app/LoginForm.h"

#include "core/app/AppContext.h"
#include "core/common/Login.h"
#include "ui/widgets/MessageBoxes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

LoginForm::LoginForm(AppContext *context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("loginForm"));
    setWindowTitle(QStringLiteral("登录"));
    // Minimise and maximise, but no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);

    m_uid = new QComboBox(this);
    m_uid->setObjectName(QStringLiteral("UID"));
    m_uid->setEditable(true);
    // The name box is editable so an unlisted name can be typed, but typed names are never added
    // to the list.
    m_uid->setInsertPolicy(QComboBox::NoInsert);
    m_uid->setMinimumWidth(200);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("upass"));
    m_password->setEchoMode(QLineEdit::Password);

    m_loginButton = new QPushButton(QStringLiteral("&L 登录"), this);
    m_loginButton->setObjectName(QStringLiteral("dlbtn"));
    auto *quitButton = new QPushButton(QStringLiteral("&X 退出"), this);
    quitButton->setObjectName(QStringLiteral("BitBtn2"));

    auto *title = new QLabel(QStringLiteral("青禾送货单打印软件"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户："), m_uid);
    form->addRow(QStringLiteral("密码："), m_password);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_loginButton);
    buttons->addWidget(quitButton);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QStringLiteral("欢迎使用"), status), 1);
    status->addWidget(new QLabel(QStringLiteral("请输入用户和密码"), status), 1);
    status->addWidget(new QLabel(QStringLiteral("初始密码为空"), status), 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 8);
    body->setSpacing(12);
    body->addWidget(title);
    body->addLayout(form);
    body->addLayout(buttons);
    layout->addLayout(body);
    layout->addWidget(status);

    // An editable combo's key presses reach its inner line edit, so the filter goes on both.
    m_uid->installEventFilter(this);
    m_uid->lineEdit()->installEventFilter(this);
    m_password->installEventFilter(this);
    connect(m_loginButton, &QPushButton::clicked, this, &LoginForm::tryLogin);
    // The quit button calls done directly, because reject is overridden to do nothing.
    connect(quitButton, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

// Escape, and any other path through reject, leaves the dialog open.
void LoginForm::reject()
{
}

void LoginForm::showEvent(QShowEvent *event)
{
    // The list is cleared first so a second showing does not repeat the names.
    m_uid->clear();
    m_uid->addItems(Login::userNames(m_context->db()));
    m_uid->setEditText(QStringLiteral("Admin"));
    // The move follows the base show so the dialog's final size is used when centring it on the
    // primary screen.
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_uid->setFocus();
}

// Enter in the name and password boxes moves the focus on instead of logging in early.
bool LoginForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_password)
                m_loginButton->setFocus();
            else
                m_password->setFocus();
            // Returning true swallows the key, so Enter in either box only moves focus; once the
            // login button has focus, the next Enter goes to the button itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginForm::tryLogin()
{
    const QString typedName = m_uid->currentText();
    const Login::Result result = Login::check(m_context->db(), typedName, m_password->text());
    // On refusal the focus goes to the box Login::check names, then the warning shows and the
    // dialog stays open for another try.
    if (!result.accepted) {
        if (result.focus == Login::Focus::UserName)
            m_uid->setFocus();
        else
            m_password->setFocus();
        MessageBoxes::warning(this, result.message);
        return;
    }
    // The name stored is the text exactly as typed, with the id and right taken from the result.
    m_context->setUser(result.userId, typedName, result.right);
    accept();
}
