#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

// While it lives, answers every modal QMessageBox that opens (in any nested event loop) and
// records what it said, so a test can run code that shows message boxes and then check them.
class MessageBoxCloser : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    // answer: the button to press; NoButton presses the box's escape or default button.
    explicit MessageBoxCloser(QMessageBox::StandardButton answer = QMessageBox::NoButton, QObject *parent = nullptr);

    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }
    const QList<Box> &boxes() const { return m_boxes; }
    QString lastText() const { return m_boxes.isEmpty() ? QString() : m_boxes.last().text; }
    QStringList texts() const;
    void clear() { m_boxes.clear(); }

private:
    void closeActiveBox();

    QTimer m_timer;
    QMessageBox::StandardButton m_answer;
    QList<Box> m_boxes;
};
