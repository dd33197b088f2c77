/*
 * Builds a dialog of name boxes and check boxes, each named after a column of the settings row
 * that ScreenSettings loads and saves. load runs on every show and fills each box whose objectName
 * is a key of that row. save reads the row again only to learn which columns exist, then writes
 * trimmed names and 0/1 flags for the matching boxes. Database failures arrive as CoreError and
 * are shown as warnings while the dialog stays open.
 */
#include "ui/app/SetlmForm.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/common/ScreenCaptions.h"
#include "core/common/ScreenSettings.h"
#include "ui/widgets/MessageBoxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The header fields come in headerFields order, followed by two more columns that have no built-in
// caption.
QStringList nameColumns()
{
    QStringList columns;
    for (const auto &field : ScreenCaptions::headerFields())
        columns << field.column;
    columns << QStringLiteral("客户编号") << QStringLiteral("开单人员");
    return columns;
}

QLineEdit *nameEdit(QWidget *parent, const QString &column)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(column);
    edit->setMinimumWidth(120);
    return edit;
}
} // namespace

SetlmForm::SetlmForm(AppContext *context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("setlm_Form"));
    setWindowTitle(QStringLiteral("设置修改软件界面"));

    auto *content = new QWidget;
    auto *columns = new QHBoxLayout(content);

    auto *headerBox = new QGroupBox(QStringLiteral("单据栏目名称"), content);
    auto *headerGrid = new QGridLayout(headerBox);
    headerGrid->addWidget(new QLabel(QStringLiteral("新名称"), headerBox), 0, 1);
    int row = 1;
    // A column with no matching header field, such as the two extras, shows its column name as the
    // label.
    for (const QString &column : nameColumns()) {
        QString builtIn = column;
        for (const auto &field : ScreenCaptions::headerFields()) {
            if (field.column == column)
                builtIn = field.builtInLabel == field.builtInColumnTitle || field.builtInColumnTitle.isEmpty()
                              ? field.builtInLabel
                              : field.builtInLabel + u'/' + field.builtInColumnTitle;
        }
        headerGrid->addWidget(new QLabel(builtIn + u'：', headerBox), row, 0);
        headerGrid->addWidget(nameEdit(headerBox, column), row, 1);
        ++row;
    }
    headerGrid->setRowStretch(row, 1);

    auto *lineBox = new QGroupBox(QStringLiteral("产品栏目（打勾为显示）"), content);
    auto *lineGrid = new QGridLayout(lineBox);
    lineGrid->addWidget(new QLabel(QStringLiteral("新名称"), lineBox), 0, 1);
    lineGrid->addWidget(new QLabel(QStringLiteral("新名称"), lineBox), 0, 3);
    const QStringList titles = ScreenCaptions::lineColumnTitles();
    const QStringList flags = ScreenCaptions::lineColumnFlags();
    for (int i = 0; i < titles.size(); ++i) {
        // flags must have at least as many entries as titles, or at() goes out of range.
        const QString flag = flags.at(i);
        auto *check = new QCheckBox(titles.at(i), lineBox);
        check->setObjectName(flag);
        // Fifteen rows per pair of grid columns; for example i=17 gives r=3, c=2, so the check box
        // goes in column 2 and its name box in column 3.
        const int r = 1 + i % 15, c = (i / 15) * 2;
        lineGrid->addWidget(check, r, c);
        // The name box takes the flag's name plus "s", which is the setlm column holding the new
        // name.
        lineGrid->addWidget(nameEdit(lineBox, flag + u's'), r, c + 1);
    }
    // Row 16 lies just below the fifteen item rows and takes up the spare height.
    lineGrid->setRowStretch(16, 1);

    auto *priceBox = new QGroupBox(QStringLiteral("价格名称（打勾为在产品资料中显示）"), content);
    auto *priceGrid = new QGridLayout(priceBox);
    priceGrid->addWidget(new QLabel(QStringLiteral("新名称"), priceBox), 0, 1);
    for (int level = 1; level <= 10; ++level) {
        auto *check = new QCheckBox(QStringLiteral("价格%1").arg(level), priceBox);
        // Check box and name box follow the same scheme: flag "售价N", name column "售价Ns".
        check->setObjectName(QStringLiteral("售价%1").arg(level));
        priceGrid->addWidget(check, level, 0);
        priceGrid->addWidget(nameEdit(priceBox, QStringLiteral("售价%1s").arg(level)), level, 1);
    }
    priceGrid->setRowStretch(11, 1);

    columns->addWidget(headerBox);
    columns->addWidget(lineBox, 2);
    columns->addWidget(priceBox);

    // The three boxes scroll inside the fixed 1120×660 size.
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);

    auto *hint = new QLabel(QStringLiteral("(恢复原来名称，将设置的新名称清空即可)"), this);
    hint->setStyleSheet(QStringLiteral("color: #b71c1c;"));
    auto *okButton = new QPushButton(QStringLiteral("确定 &T"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    auto *closeButton = new QPushButton(QStringLiteral("关闭 &X"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(okButton, &QPushButton::clicked, this, &SetlmForm::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(hint);
    bottom->addStretch();
    bottom->addWidget(okButton);
    bottom->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(bottom);
    resize(1120, 660);
}

void SetlmForm::showEvent(QShowEvent *event)
{
    // Runs before the base show, so the stored values are already in place; each show rereads them
    // and drops any edits left unsaved before.
    load();
    QDialog::showEvent(event);
}

void SetlmForm::load()
{
    QVariantMap row;
    try {
        row = ScreenSettings::load(m_context->db());
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return;
    }
    // Boxes with no key in the row keep their current text.
    for (auto *edit : findChildren<QLineEdit *>()) {
        if (const auto value = row.constFind(edit->objectName()); value != row.constEnd())
            edit->setText(value->toString());
    }
    for (auto *check : findChildren<QCheckBox *>()) {
        if (const auto value = row.constFind(check->objectName()); value != row.constEnd())
            check->setChecked(!value->isNull() && value->toInt() != 0);
    }
}

void SetlmForm::save()
{
    try {
        // Each box is named after its column; only the values are the user's.
        const QVariantMap columns = ScreenSettings::load(m_context->db());
        QVariantMap values;
        for (auto *edit : findChildren<QLineEdit *>()) {
            if (columns.contains(edit->objectName()))
                values.insert(edit->objectName(), edit->text().trimmed());
        }
        for (auto *check : findChildren<QCheckBox *>()) {
            if (columns.contains(check->objectName()))
                values.insert(check->objectName(), check->isChecked() ? 1 : 0);
        }
        ScreenSettings::save(m_context->db(), values);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        // Returns before the log entry and the success message; nothing is reported as saved.
        return;
    }
    m_context->log(QStringLiteral("界面设置-确定"));
    // The dialog stays open after saving; only the close button dismisses it.
    MessageBoxes::information(this, QStringLiteral("设置已经保存！"));
}
