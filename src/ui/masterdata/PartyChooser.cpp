/*
 * A frameless modal dialog for picking a customer or supplier from a PartyChoiceModel, which is
 * filtered as the search text changes. Double clicking a row stores that row's key, code and name
 * and accepts the dialog. Each time it is shown, the stored key and the filter are cleared.
 * placeNear puts it just below and to the left of a screen point, kept inside the available area
 * of that screen.
 */
#include "ui/masterdata/PartyChooser.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/masterdata/PartyChoiceModel.h"
#include "ui/widgets/MessageBoxes.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

PartyChooser::PartyChooser(AppContext *context, Kind kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // The kind chooses the object names, titles and tooltips, and is passed on to the model.
    const bool customers = kind == Kind::Customers;
    setObjectName(customers ? QStringLiteral("scustForm") : QStringLiteral("sgysform"));
    setWindowTitle(customers ? QStringLiteral("客户查找") : QStringLiteral("供应商查找"));
    setModal(true);
    m_choices = new PartyChoiceModel(context->db(), kind, this);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("lckh"));
    m_search->setClearButtonEnabled(true);
    auto *label = new QLabel(QStringLiteral("智能查找"), this);
    label->setBuddy(m_search);
    auto *close = new QPushButton(QStringLiteral("关闭&X"), this);
    close->setObjectName(QStringLiteral("gb"));
    // With auto-default off, Enter in the search box does not press Close.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_search, 1);
    top->addWidget(close);

    m_view = new QTableView(this);
    m_view->setObjectName(customers ? QStringLiteral("DBGridEh1") : QStringLiteral("gysgrid"));
    m_view->setToolTip(customers ? QStringLiteral("双击选择客户") : QStringLiteral("双击选择供应商"));
    m_view->setModel(m_choices);
    m_view->setColumnHidden(0, true); // the key
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->setDefaultSectionSize(22);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Column widths for the code and the next two columns; the last visible column stretches.
    m_view->setColumnWidth(1, 90);
    m_view->setColumnWidth(2, 200);
    m_view->setColumnWidth(3, 200);
    // A double click on any cell picks that cell's row.
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { pick(index.row()); });

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->showMessage(QStringLiteral("鼠标双击选择资料"));

    // Borderless: a drawn frame keeps it apart from the page below.
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto *box = new QVBoxLayout(frame);
    box->setContentsMargins(6, 6, 6, 0);
    box->addLayout(top);
    box->addWidget(m_view, 1);
    box->addWidget(status);
    resize(640, 380);

    // A failing filter is reported, and the view keeps whatever the model holds.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        try {
            m_choices->setSearchText(text);
        } catch (const CoreError &e) {
            MessageBoxes::critical(this, e.userMessage());
        }
    });
}

void PartyChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The key is cleared, so a chooser closed without a pick reports no key.
    m_key.clear();
    m_search->clear(); // also lists every row afresh
    // Set explicitly because clearing an already empty box emits no textChanged, and the model
    // still needs resetting.
    m_choices->setSearchText({});
    m_search->setFocus();
}

void PartyChooser::placeNear(const QPoint &pointer, int leftOfPointer)
{
    QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // The corner starts leftOfPointer pixels left of the pointer and 15 pixels below it.
    QPoint corner(pointer.x() - leftOfPointer, pointer.y() + 15);
    // std::max keeps the clamp's bounds in order when the dialog is wider than the area. For
    // example, with an area from 0 to 1919, a width of 640, pointer x 1800 and leftOfPointer 100,
    // the corner moves from 1700 to 1280.
    corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
    corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() - height() + 1)));
    move(corner);
}

void PartyChooser::pick(int row)
{
    // A row out of range is ignored, and the dialog stays open.
    if (row < 0 || row >= m_choices->rowCount())
        return;
    m_key = m_choices->keyAt(row);
    m_code = m_choices->codeAt(row);
    m_name = m_choices->nameAt(row);
    accept();
}
