#pragma once

#include <QString>
#include <optional>

// Who may set which status, from the register's menu or from the batch screen
// (the two screens word their refusals differently).
namespace StatusChangeRights {

enum class Screen { Register, Batch };

std::optional<QString> refusal(Screen screen, const QString &status, const QString &right);

} // namespace StatusChangeRights
