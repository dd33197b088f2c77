#pragma once

#include "report/template/PrintSettings.h"

#include <QDialog>

class AppContext;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// "打印设置" of one format: its printer, the offset of that printer's feed, and its copies with
// their names. "打印校准页" prints the ruler page with what the window shows, before it is kept.
class PrintSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    PrintSettingsDialog(AppContext *context, qint64 formatId, const QString &formatName, QWidget *parent = nullptr);

    // What the window shows, as it would be kept.
    PrintSettings settings() const;
    void accept() override;
    // "打印校准页"; false when it could not go out (the clerk was told why).
    bool printCalibration();

private:
    AppContext *m_context;
    qint64 m_formatId;
    QString m_formatName;
    QComboBox *m_printer;
    QDoubleSpinBox *m_offsetX;
    QDoubleSpinBox *m_offsetY;
    QSpinBox *m_copies;
    QLineEdit *m_names;
    QLineEdit *m_label;
};
