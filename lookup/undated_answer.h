#pragma once

#include <QString>
#include <optional>

// A registered name whose registry publishes no expiry date (several country registries give none):
// the server's answer then ends with a "Not Published: expiry date" line instead of the expiry.
struct UndatedValues {
    QString registerer;
    QString bas_tarih; // "yyyy-MM-dd", empty when the registry publishes no creation date either
};

// None when the answer does not say the expiry is not published, or its registrar or creation date
// cannot be cut as a dated answer's would.
std::optional<UndatedValues> cut_undated_answer(const QString& answer);

// Whether the answer says the registry publishes no creation date.
bool creation_not_published(const QString& answer);
