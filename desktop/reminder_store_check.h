#pragma once

#include "platform/notifications.h"

#include <QString>
#include <optional>

// Looks at the reminder store in `folder` before it is opened. A store that is no sound SQLite file
// with its table (damaged) is moved aside with its journal under a name of its own, never over
// another; an emptied one (no bytes) is removed. Either way the store begins anew and what it held is
// rebuilt from the records. Nothing when the store is sound or missing; throws DbError when an
// unusable store cannot be moved, so that it is never opened and overwritten.
std::optional<platform::LostReminders> set_aside_if_unusable(const QString& folder);
