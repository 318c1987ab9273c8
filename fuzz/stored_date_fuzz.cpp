// Any stored expiry text: a date or nothing, never a crash, and the rule's calendar bounds hold.
#include "tracking/remaining_days.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QDate today(2026, 12, 23);
    if (const auto date = stored_date(text)) {
        const int days = kalan_gun(today, *date);
        const auto n = today.daysTo(*date);
        if (days != (n >= 1 ? n : n + 1))
            std::abort();
    }
    return 0;
}
