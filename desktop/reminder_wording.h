#pragma once

#include "desktop/desktop_notifications.h"
#include "shell/localizations.h"

#include <QString>
#include <functional>

// Words each due reminder from its record in manager.db of `data_folder`, in the language `language()`
// says at that moment: the title is the name and line 49, the text the line of its kind and lead time.
// A certificate reminder is worded from its record and slot, a registry-change notice from its change.
// A reminder whose record cannot be read (gone, or the file unreadable) keeps its stored words.
DesktopNotifications::Wording reminder_wording(const QString& data_folder, Localizations& texts,
                                               std::function<int()> language);
