#pragma once

#include <QDialog>

class AppContext;

// setlm_Form ("设置修改软件界面"): the firm's names for header fields, line columns and price
// levels, and which columns show. Saved names take effect at the next start.
// Name boxes are named after their setlm column ("订单号s"), check boxes after their flag ("订单号").
class SetlmForm : public QDialog
{
    Q_OBJECT

public:
    explicit SetlmForm(AppContext *context, QWidget *parent = nullptr);

    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();

    AppContext *m_context;
};
