#pragma once

#include "core/maintenance/Backup.h"

class QProgressBar;

// Feeds a backup's or restore's progress into a bar, keeping the window painted while the work goes
// on; clicks and keys wait until it is done.
namespace ProgressFeed {

Backup::Progress into(QProgressBar *bar);

} // namespace ProgressFeed
