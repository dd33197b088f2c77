#pragma once

#include "report/template/ReportTemplate.h"
#include "ui/report/DesignerScene.h"

#include <QDialog>

class AppContext;
class QGraphicsView;
class QUndoStack;
class PropertyPanel;

// The report designer: a WYSIWYG surface over a template (bands stacked, items drawn as they
// print), a property panel, undo/redo, page setup, preview with sample data. It edits one bbmc
// row or one template file and saves back to it.
class ReportDesigner : public QDialog
{
    Q_OBJECT

public:
    ReportDesigner(AppContext *context, qint64 formatId, QWidget *parent = nullptr);
    ReportDesigner(const QString &filePath, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    const ReportTemplate &currentTemplate() const { return m_template; }
    QUndoStack *undoStack() const { return m_undo; }
    DesignerScene *scene() const { return m_scene; }
    bool isModified() const;

    // Every edit goes through here as one undoable step.
    void change(const ReportTemplate &after, const QString &text);
    void applyTemplate(const ReportTemplate &report);

    void addItem(ReportItem::Kind kind);
    void addBand(ReportBand::Type type);
    void deleteSelection();
    void copySelection();
    void paste();
    void moveSelection(double dx, double dy);
    void resizeSelection(double dw, double dh);
    void select(const QList<ItemRef> &items);
    bool save();
    void preview();
    void editPage();
    // Closing with unsaved edits asks whether to save them first.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleArrow(QKeyEvent *event);
    void build();
    void load();
    void onGeometryEdited(const QList<std::pair<ItemRef, QRectF>> &changes);
    void onSelectionChanged();
    QString uniqueName(const QString &prefix) const;
    int targetBand() const;

    AppContext *m_context = nullptr;
    qint64 m_formatId = 0;
    QString m_filePath;
    ReportTemplate m_template;
    QList<ReportItem> m_clipboard;
    QList<ItemRef> m_selection;
    int m_selectedBand = -1;
    bool m_rebuilding = false;
    DesignerScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    QUndoStack *m_undo = nullptr;
    PropertyPanel *m_properties = nullptr;
};
