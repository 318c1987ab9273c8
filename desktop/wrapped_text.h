#pragma once

#include <QString>

// The text a wrapping label shows: in each paragraph of three words or more the last two are joined
// by a no-break space, so that a sentence that wraps never leaves its last word on a line alone.
QString without_stub_lines(const QString& text);
