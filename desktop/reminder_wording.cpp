/*
 * Builds the callback that words desktop notifications. Each call words the ids whose record has a
 * listed lead time, then passes the other ids to the notice index in one batch.
 */
#include "desktop/reminder_wording.h"

#include "channels/reminder_messages.h"
#include "tracking/reminder_plan.h"
#include "watch/notice_wording.h"

#include <algorithm>
#include <exception>

DesktopNotifications::Wording reminder_wording(const QString& data_folder, Localizations& texts,
                                               std::function<int()> language) {
    // `texts` is held by reference and must outlive the returned callback; the folder and
    // `language` are its own.
    return [data_folder, &texts, language = std::move(language)](const std::vector<std::int32_t>& ids) {
        std::unordered_map<std::int32_t, DesktopNotifications::Words> words;
        const int stored = language();
        // A stored language outside 0 to kLanguageCount - 1 falls back to 1.
        const int dil = stored >= 0 && stored < Localizations::kLanguageCount ? stored : 1;
        const auto line = [&texts, dil](int n) { return texts.language(dil, n); };
        try {
            const channels::RecordIndex records = channels::RecordIndex::read(data_folder);
            std::vector<std::int32_t> notices;
            for (const std::int32_t id : ids) {
                const channels::RecordFacts* facts = records.find(id);
                const auto* lead =
                    facts ? std::ranges::find(reminders::kLeadDays, facts->lead_days) : nullptr;
                // The position in kLeadDays picks the line: a hosting account matching the third
                // entry gets 54 + 2 = 56.
                if (!facts || lead == reminders::kLeadDays.end()) {
                    notices.push_back(id);
                    continue;
                }
                // Lines 50 to 53 for a domain, 54 to 57 for a hosting account, by lead time.
                const int n =
                    (facts->hizmettur == 1 ? 50 : 54) + static_cast<int>(lead - reminders::kLeadDays.begin());
                words[id] = {facts->name.trimmed() + line(49), line(n)};
            }
            const watch::NoticeIndex index = watch::NoticeIndex::read(data_folder, notices);
            const DisplayedValues gosterim(dil, line);
            // An id with no notice gets no entry in the result.
            for (const std::int32_t id : notices)
                if (const auto notice = index.words(id, line, gosterim))
                    words[id] = {notice->title, notice->text};
        } catch (const std::exception&) {
            // Also drops words already made from records when reading the notices throws.
            return std::unordered_map<std::int32_t, DesktopNotifications::Words>{}; // the stored words then
        }
        return words;
    };
}
