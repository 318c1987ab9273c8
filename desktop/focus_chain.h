#pragma once

#include <QPointer>
#include <QWidget>

// Keyboard focus stays within the panel in front: what lies behind it (or is hidden) takes none.

// Moves the focus to the next (or previous) control inside `front`, from the one that has it;
// false when `front` holds no control that takes focus from the Tab key.
bool focus_next_in(QWidget& front, bool next);
// Moves the focus into `front` unless the user has put it there: to its list when that has rows, else
// to its first control. `placed` is where this put it last; a focus there is moved again, so that a
// list that fills after its panel opened still gets it.
void keep_focus_in(QWidget& front, QPointer<QWidget>& placed);
