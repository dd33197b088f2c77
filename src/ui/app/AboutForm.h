#pragma once

#include <QDialog>

// AboutForm ("关于"): the program's name and version.
class AboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit AboutForm(QWidget *parent = nullptr);
};
