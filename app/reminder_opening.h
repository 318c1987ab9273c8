#pragma once

#include "shell/menuhareket.h"
#include "shell/process_context.h"

#include <cstdint>

// A click on a reminder the desktop showed opens the record it is about: its detail panel comes up
// over the main panel on the next frame, whatever was open, as a click on its row would open it.
// False when no record holds that reminder any more (deleted, or the reminder switched off).
bool open_reminded_record(menuhareket& controller, SharedState& shared, std::int32_t reminder_id);
