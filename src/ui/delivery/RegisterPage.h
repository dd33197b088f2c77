#pragma once

#include "core/delivery/RegisterFilter.h"

#include <QWidget>
#include <functional>

class AppContext;
class DataGrid;
class NoteLinesModel;
class NoteListModel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QToolButton;

// The page "送货单记录": stored notes with the lines of the current one, the query panel,
// the status menu, line editing, copy, reprint, amendment and batch processing.
class RegisterPage : public QWidget
{
    Q_OBJECT

public:
    explicit RegisterPage(AppContext *context, QWidget *parent = nullptr);

    // The customer whose working lines "复制送货单" replaces (the entry page's current customer).
    void setEntryCustomer(const QString &customerName) { m_entryCustomer = customerName; }
    void setEntryCustomerSource(std::function<QString()> source) { m_entryCustomerSource = std::move(source); }

    // Lists the notes of one customer (chosen in the customer tree or found by name).
    void showCustomer(const QString &customerName, bool partialName = false);

    RegisterFilter filter() const;
    NoteListModel *notes() const { return m_notes; }
    DataGrid *notesGrid() const { return m_shdgrid; }
    DataGrid *linesGrid() const { return m_cpgrid; }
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
    void buildQueryPanel(QWidget *panel);
    void buildGrids();
    void buildMenus();
    void fillLookups();
    void currentNoteChanged();
    void updateFooter();
    void addLine();
    void editLine();
    void deleteLine();
    void saveLines();
    qint64 currentPsid() const;
    QString userName() const;

    AppContext *m_context;
    NoteListModel *m_notes;
    NoteLinesModel *m_lines;
    DataGrid *m_shdgrid = nullptr;
    DataGrid *m_cpgrid = nullptr;
    QLineEdit *m_locedit = nullptr;
    QComboBox *m_khedit = nullptr;
    QLineEdit *m_ztedit = nullptr;
    QLineEdit *m_cpedit = nullptr;
    QLineEdit *m_kdedit = nullptr;
    QLineEdit *m_ywedit = nullptr;
    QLineEdit *m_skedit = nullptr;
    QLineEdit *m_qhedit = nullptr;
    QLineEdit *m_rqedit = nullptr;
    QLineEdit *m_tqedit = nullptr;
    QDateEdit *m_sfd = nullptr;
    QDateEdit *m_std = nullptr;
    QLineEdit *m_sploc = nullptr;
    QToolButton *m_xzjl = nullptr;
    QHash<QString, QComboBox *> m_lookups;
    QString m_entryCustomer;
    std::function<QString()> m_entryCustomerSource;
    bool m_filterPending = false;
};
