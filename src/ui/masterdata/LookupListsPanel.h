#pragma once

#include <QWidget>

class AppContext;
class LookupEntriesModel;
class QTableView;
class QTableWidget;

// The group "选择资料设置" of the settings screen: the fixed categories (DBGridEh2) and the
// entries of the selected one (DBGridEh3), edited in memory and saved together ("保存&S").
class LookupListsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit LookupListsPanel(AppContext *context, QWidget *parent = nullptr);

    bool isDirty(); // a cell still in edit is taken first
    // Reads the categories and entries afresh; pending changes are dropped.
    void reload();

public slots:
    void addEntry();    // "增加&A": an empty entry in the selected category, in edit
    void editEntry();   // "修改&E": the selected entry in edit
    void removeEntry(); // "删除&D": pending until saved
    bool save();        // "保存&S": false when nothing could be written

private:
    void selectCategory(int row);
    void commitEdit();

    AppContext *m_context;
    QTableWidget *m_categories;
    QTableView *m_entries;
    LookupEntriesModel *m_model;
};
