/*
 * Declares the designer's side panel, which shows one report item or one band as editors and hands
 * edits back as whole values. Callers pick a page with showItem, showBand or showNothing, and
 * itemEdited or bandEdited carry a complete ReportItem or ReportBand that ReportDesigner writes
 * into its template as one undoable change.
 */
#pragma once

#include "report/template/ReportTemplate.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The designer's property panel: the selected item's name, content, font, alignment, frame,
// number format and geometry, or the selected band's name, type, height and data set.
class PropertyPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PropertyPanel(QWidget *parent = nullptr);

    void showItem(const ReportItem &item);
    void showBand(const ReportBand &band);
    void showNothing();

signals:
    void itemEdited(const ReportItem &item);
    // ReportDesigner takes every field of this band except its items, which it keeps from its own
    // template.
    void bandEdited(const ReportBand &band);

private:
    QWidget *buildItemPage();
    QWidget *buildBandPage();
    void emitItem();
    void emitBand();

    bool m_filling = false;
    ReportItem m_item;
    ReportBand m_band;
    QStackedWidget *m_pages;
    QLineEdit *m_name;
    QPlainTextEdit *m_text;
    QFontComboBox *m_font;
    QDoubleSpinBox *m_size;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QCheckBox *m_underline;
    QCheckBox *m_wrap;
    QCheckBox *m_visible;
    QComboBox *m_hAlign;
    QComboBox *m_vAlign;
    QComboBox *m_format;
    QCheckBox *m_frame[4];
    QDoubleSpinBox *m_lineWidth;
    QLineEdit *m_color;
    QLineEdit *m_fill;
    QComboBox *m_symbology;
    QCheckBox *m_showText;
    QPushButton *m_picture;
    QDoubleSpinBox *m_geometry[4];
    QLineEdit *m_bandName;
    QComboBox *m_bandType;
    QDoubleSpinBox *m_bandHeight;
    QLineEdit *m_bandDataSet;
};
