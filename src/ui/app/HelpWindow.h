#pragma once

#include <QDialog>

// The help document shipped with the program, shown in its own window.
class HelpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    static QString documentText(); // the document as shipped (Markdown)
};
