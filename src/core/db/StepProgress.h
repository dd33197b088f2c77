#pragma once

#include <QString>
#include <functional>

// How a long database step tells how far it is: what it is doing, and done of total units (rows).
// Called at the start (done 0) and after each part; may be empty.
using StepProgress = std::function<void(const QString &task, qint64 done, qint64 total)>;
