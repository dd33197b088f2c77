#pragma once

#include "core/delivery/RegisterQuery.h"
#include "ui/widgets/DataGrid.h"

class NoteListModel;

// The register's note grid "shdgrid": the stored notes of the current query in the register's
// columns and titles, coloured by status, with the query's sums in the footer.
class RegisterNoteGrid : public DataGrid
{
    Q_OBJECT

public:
    RegisterNoteGrid(NoteListModel *notes, QWidget *parent = nullptr);

    // The current note's psid, 0 when there is none.
    qint64 currentPsid() const;
    QVariant currentValue(const QString &field) const;
    // Makes the note current again after the list was re-read; false when it is no longer listed.
    bool selectPsid(qint64 psid);
    // A new list starts on its first note; true when that made a note current.
    bool selectFirstWhenNone();

    // Footer while the sums are being worked out elsewhere.
    void showTotalsPending();
    void showTotals(const RegisterQuery::Totals &totals);

private:
    NoteListModel *m_notes;
};
