#pragma once

#include <QHash>
#include <QWidget>

class QToolButton;

// The fixed page "软件流程图": the work flow drawn as boxes and arrows, each box a button
// (lcp, lkh, lgys, lxs, lrk, ldy, ldz) plus help and video buttons and the balance note.
class FlowChartPage : public QWidget
{
    Q_OBJECT

public:
    explicit FlowChartPage(QWidget *parent = nullptr);

    QToolButton *button(const QString &name) const { return m_buttons.value(name); }
    static QString balanceText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButtons();

    QHash<QString, QToolButton *> m_buttons;
};
