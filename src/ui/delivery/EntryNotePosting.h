#pragma once

#include "ui/delivery/NotePrintFlow.h"

#include <QObject>

class AppContext;
class EntryBalanceLine;
class EntryHeaderForm;
class QWidget;
namespace Posting { struct Request; }

// The entry page's note on its way to being stored: the checks of "打印送货单" before the format
// window, 打印 (stored as printed, stock moved, then printed), 预览 (nothing written) and 保存 (stored
// unprinted, nothing moved). The header and the balance line give what the note is made of.
class EntryNotePosting : public QObject
{
    Q_OBJECT

public:
    // A direct print that failed after the note was stored; %1 is the note's number.
    static inline const QString printFailed =
        QStringLiteral("送货单 %1 已经保存，但没有打印出来。可以在“送货单记录”中找到它重新打印。\n原因：");

    EntryNotePosting(AppContext *context, EntryHeaderForm *header, EntryBalanceLine *balance, QWidget *screen);

    // The note as the print flow takes it, on the customer's format.
    NotePrintFlow::Note note();

    // "打印送货单": true when the format window may open; otherwise the clerk was told why.
    bool requestPrint();
    NotePrintFlow::Step print(const QString &formatName, const NoteReport::Output &output);
    NotePrintFlow::Step preview(const QString &formatName);
    // "保存": stored without printing.
    void save();

signals:
    // A note was stored and the working lines cleared: the page shows the customer afresh.
    // clearNumber: a hand-typed number is emptied after a print.
    void posted(bool clearNumber);

private:
    Posting::Request request(const QString &formatName) const;

    AppContext *m_context;
    EntryHeaderForm *m_header;
    EntryBalanceLine *m_balance;
    QWidget *m_screen;
};
