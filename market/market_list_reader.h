#pragma once

#include "storage/market_records.h"

#include <QString>
#include <optional>

// Reads the wrapped list text {"serverdomainler": [...]}. Nothing when it is not JSON or not an array
// of objects, so that the caller can treat it as an unusable answer.
std::optional<domaintablosuClass> read_domain_list(const QString& wrapped);

// A decimal text as a whole number; 0 when it is not one.
int whole_number(const QString& text);
