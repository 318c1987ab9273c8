#pragma once

#include <QString>
#include <optional>

// The values a record may hold, checked before anything from a server or a file is stored.
namespace bounds {

// A name or a registrar is one line of at most this many characters.
inline constexpr qsizetype kTextLength = 255;

// True when `text` is a real day written exactly "yyyy-MM-dd", nothing before or after.
bool is_stored_date(const QString& text);

// True when `text` holds a character no one-line text may hold: a line break, a tab or another
// control character (C0, DEL, C1), or a line or paragraph separator.
bool has_control(const QString& text);

// `text` without blanks at either end, when what remains is one line of at most kTextLength
// characters without control characters; nothing otherwise.
std::optional<QString> one_line_text(const QString& text);

} // namespace bounds
