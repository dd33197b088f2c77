#pragma once

#include "core/delivery/BoundSql.h"
#include "core/delivery/RegisterFilter.h"

#include <QWidget>
#include <functional>

class AppContext;
class DataGrid;
class NoteLinesModel;
class NoteListModel;
class NotePrintFlow;
class QToolButton;
class RegisterLineGrid;
class RegisterLineMenu;
class RegisterNoteCopy;
class RegisterNoteGrid;
class RegisterQueryPanel;
class RegisterSums;
class RegisterStatusMenu;

// The page "送货单记录": stored notes with the lines of the current one. It composes its parts
// (query panel, note grid and line grid with their menus, the print flow, copy) and keeps them in step:
// a new query shows its first note, a written note re-reads the list.
class RegisterPage : public QWidget
{
    Q_OBJECT

public:
    explicit RegisterPage(AppContext *context, QWidget *parent = nullptr);

    // The customer whose working lines "复制送货单" replaces (the entry page's current customer).
    void setEntryCustomer(const QString &customerName);
    void setEntryCustomerSource(std::function<QString()> source);

    // Lists the notes of one customer (chosen in the customer tree or found by name).
    void showCustomer(const QString &customerName, bool partialName = false);

    RegisterFilter filter() const;
    NoteListModel *notes() const { return m_notes; }
    DataGrid *notesGrid() const;
    DataGrid *linesGrid() const;
    NoteLinesModel *lines() const { return m_lines; }

    void saveLayouts() const;
    // Posts an unprinted note and prints it on the format (direct) or shows its preview.
    bool printNote(qint64 psid, const QString &formatName, bool direct);

public slots:
    void runFilter();
    void reload();
    void setCurrentStatus(const QString &status);
    void deleteCurrentNote();
    void toggleSelectAll();
    void copyCurrentNote();
    void printCurrentNote();
    void openAmendment();
    void openBatch();

signals:
    // Working lines of the entry page changed by a copy; the entry page comes to the front.
    void workingLinesCopied(const QString &customerName);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildToolBar();
    // Lists the notes of a new query, starting on its first; the footer sums follow at once or,
    // for a query that may match many notes, after the first rows are shown.
    enum class Footer { Now, AfterFirstRows };
    void showList(const BoundSql &query, Footer footer);
    void currentNoteChanged();
    void updateFooter();
    void refillLookups();

    AppContext *m_context;
    NoteListModel *m_notes;
    RegisterSums *m_sums;
    NoteLinesModel *m_lines;
    RegisterQueryPanel *m_queryPanel;
    RegisterNoteGrid *m_noteGrid;
    RegisterLineGrid *m_lineGrid;
    RegisterStatusMenu *m_statusMenu;
    RegisterLineMenu *m_lineMenu;
    NotePrintFlow *m_printFlow;
    RegisterNoteCopy *m_noteCopy;
    QToolButton *m_selectAllButton = nullptr; // xzjl
};
