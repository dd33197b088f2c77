/*
 * Decides whether a user's right lets them set a note's status from the register menu or the batch
 * screen. Each known status maps to a register action and a batch action, except 外发单, which only
 * the batch screen guards. A status with no action gives no refusal. Otherwise the answer is
 * Rights::refusal for that action and right.
 */
#include "core/delivery/StatusChangeRights.h"

#include "core/common/Rights.h"
#include "core/delivery/NoteStatus.h"

namespace StatusChangeRights {

std::optional<QString> refusal(Screen screen, const QString &status, const QString &right)
{
    using A = Rights::Action;
    const bool batch = screen == Screen::Batch;
    std::optional<A> action;
    if (status == NoteStatus::unprinted)
        action = batch ? A::BatchSetUnprinted : A::RegisterSetUnprinted;
    else if (status == NoteStatus::printed)
        action = batch ? A::BatchSetPrinted : A::RegisterSetPrinted;
    else if (status == NoteStatus::signedBack)
        action = batch ? A::BatchSetSignedBack : A::RegisterSetSignedBack;
    else if (status == NoteStatus::paid)
        action = batch ? A::BatchSetPaid : A::RegisterSetPaid;
    else if (status == NoteStatus::posted)
        action = batch ? A::BatchSetPosted : A::RegisterSetPosted;
    else if (status == NoteStatus::voided)
        action = batch ? A::BatchSetVoid : A::RegisterSetVoid;
    else if (status == NoteStatus::outsourced && batch)
        action = A::BatchSetOutsourced;
    // 外发单 from the register's menu needs no right.
    return action ? Rights::refusal(*action, right) : std::nullopt;
}

} // namespace StatusChangeRights
