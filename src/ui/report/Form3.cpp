/*
 * Keeps one shared dialog that lists a DataGrid's columns with tick boxes and, on "确定", shows or
 * hides the grid's columns to match. choose() refills the list only when it is given another grid
 * or the grid's column count has changed. Otherwise the ticks stay as they were left from the last
 * call.
 */
#include "ui/report/Form3.h"

#include "ui/widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

Form3::Form3(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("选择打印栏目"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("clbb"));
    auto *ok = new QPushButton(QStringLiteral("确定(&T)"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    connect(ok, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *box = new QVBoxLayout(this);
    box->addWidget(m_list, 1);
    box->addLayout(buttons);
    resize(260, 420);
}

// The window has no parent and is made once. The QPointer lets a new one be made if the old one
// was deleted.
Form3 *Form3::shared()
{
    static QPointer<Form3> instance;
    if (!instance)
        instance = new Form3;
    return instance;
}

bool Form3::choose(DataGrid *grid)
{
    // With the same grid and the same column count the list is not refilled, so ticks changed
    // before a cancel are still shown next time.
    if (grid != m_grid || m_list->count() != grid->fieldNames().size())
        fill(grid);
    return exec() == QDialog::Accepted;
}

void Form3::fill(DataGrid *grid)
{
    m_grid = grid;
    m_list->clear();
    // List row i stands for model column i in logical order, not display order; apply() relies on
    // that pairing.
    for (int column = 0; column < grid->fieldNames().size(); ++column) {
        auto *item = new QListWidgetItem(grid->proxy()->headerData(column, Qt::Horizontal).toString(), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(grid->isColumnVisible(grid->fieldName(column)) ? Qt::Checked : Qt::Unchecked);
    }
}

void Form3::apply()
{
    // m_grid is a QPointer, so a grid deleted since fill() leaves it null and nothing is changed.
    if (!m_grid)
        return;
    for (int column = 0; column < m_list->count(); ++column)
        m_grid->setColumnVisible(m_grid->fieldName(column), m_list->item(column)->checkState() == Qt::Checked);
}
