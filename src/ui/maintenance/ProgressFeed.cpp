#include "ui/maintenance/ProgressFeed.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>
#include <limits>

namespace ProgressFeed {

Backup::Progress into(QProgressBar *bar)
{
    QPointer<QProgressBar> target = bar;
    return [target](qint64 done, qint64 total) {
        if (!target)
            return;
        // A bar counts in int: large byte counts are shown in coarser steps.
        int shift = 0;
        while ((total >> shift) > std::numeric_limits<int>::max())
            ++shift;
        target->setMaximum(int(qMax<qint64>(total >> shift, 1)));
        target->setValue(int(qMin(done, total) >> shift));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

} // namespace ProgressFeed
