#pragma once

class QWidget;

// Keyboard focus stays within the panel in front: what lies behind it (or is hidden) takes none.

// Moves the focus to the next (or previous) control inside `front`, from the one that has it;
// false when `front` holds no control that takes focus from the Tab key.
bool focus_next_in(QWidget& front, bool next);
// Moves the focus to the first control of `front` unless it is already inside it.
void keep_focus_in(QWidget& front);
