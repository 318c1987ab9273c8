#include "desktop/reminder_wording.h"

#include "channels/reminder_messages.h"
#include "tracking/reminder_plan.h"

#include <algorithm>
#include <exception>

DesktopNotifications::Wording reminder_wording(const QString& data_folder, Localizations& texts,
                                               std::function<int()> language) {
    return [data_folder, &texts, language = std::move(language)](const std::vector<std::int32_t>& ids) {
        std::unordered_map<std::int32_t, DesktopNotifications::Words> words;
        const int stored = language();
        const int dil = stored >= 0 && stored < Localizations::kLanguageCount ? stored : 1;
        try {
            const channels::RecordIndex records = channels::RecordIndex::read(data_folder);
            for (const std::int32_t id : ids) {
                const channels::RecordFacts* facts = records.find(id);
                const auto* lead =
                    facts ? std::ranges::find(reminders::kLeadDays, facts->lead_days) : nullptr;
                if (!facts || lead == reminders::kLeadDays.end())
                    continue;
                // Lines 50 to 53 for a domain, 54 to 57 for a hosting account, by lead time.
                const int line =
                    (facts->hizmettur == 1 ? 50 : 54) + static_cast<int>(lead - reminders::kLeadDays.begin());
                words[id] = {facts->name.trimmed() + texts.language(dil, 49), texts.language(dil, line)};
            }
        } catch (const std::exception&) {
            return std::unordered_map<std::int32_t, DesktopNotifications::Words>{}; // the stored words then
        }
        return words;
    };
}
