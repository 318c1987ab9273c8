#pragma once

#include "shell/displayed_values.h"
#include "storage/gecmis_kaydi.h"

#include <QString>
#include <functional>
#include <vector>

// The registry's changes as the user reads them, in the interface language.
namespace watch {

// The interface language's resource line of a number.
using LineOf = std::function<QString(int line)>;

// One change in plain words: "Registrar changed: A → B", "Transfer lock removed", ...
QString change_sentence(const GecmisKaydi& change, const LineOf& line, const DisplayedValues& gosterim);

// The history of a record as the detail panel shows it: a change a line, newest first, each with its
// date; the words for none when it is empty.
QString history_text(const std::vector<GecmisKaydi>& changes, const LineOf& line,
                     const DisplayedValues& gosterim);

} // namespace watch
