/*
 * About dialog: the application icon at 64 by 64 beside the program title, a version text and a
 * one-line description, closed by its single OK button.
 */
#include "ui/app/AboutForm.h"

#include "ui/app/AppTitle.h"
#include "ui/widgets/AppIcons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AboutForm::AboutForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("关于"));
    auto *icon = new QLabel(this);
    icon->setPixmap(AppIcons::application().pixmap(64, 64));
    // The version shown is the literal given here, not read from elsewhere.
    auto *text = new QLabel(QStringLiteral("<h3>%1</h3><p>版本 %2</p><p>送货单开单、打印、对账与库存管理。</p>")
                                .arg(AppTitle::text(), QStringLiteral("6.0")),
                            this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}
