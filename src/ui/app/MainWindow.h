#pragma once

#include <QMainWindow>

class AppContext;

// The main window Form1: the frame every screen opens in.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(AppContext *context, QWidget *parent = nullptr);

private:
    AppContext *m_context;
};
