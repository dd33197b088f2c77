/*
 * Lists the statuses in a fixed order and maps each one to whether it has taken quantities and to
 * its row colour, matching the strings exactly.
 */
#include "core/delivery/NoteStatus.h"

namespace NoteStatus {

QStringList all()
{
    return {unprinted, printed, signedBack, paid, posted, voided, outsourced};
}

bool takesQuantities(const QString &status)
{
    // Only two values are excluded, so an empty or unknown status counts as having taken
    // quantities.
    return status != unprinted && status != voided;
}

QColor colour(const QString &status)
{
    if (status == unprinted)
        return QColor(253, 208, 217);
    if (status == printed)
        return QColor(166, 202, 240);
    if (status == signedBack)
        return QColor(210, 130, 210);
    if (status == posted)
        return QColor(192, 220, 192);
    if (status == voided)
        return QColor(128, 128, 128);
    if (status == outsourced)
        return QColor(75, 152, 152);
    if (status == paid)
        return QColor(251, 217, 81);
    return QColor();
}

} // namespace NoteStatus
