#pragma once

#include "ui/element.h"

#include <QString>

// The name a screen reader says for a control: its description when it has one, else what its
// caption says (the labels inside a button, the label beside a toggle, the caption above an input
// or a list of choices), else its own text. A value shown under a caption is named by both. The empty
// text for anything else.
QString accessible_name(const ui::Element& element);

// The control whose accessible name `label` is part of, or null.
const ui::Element* control_named_by(const ui::Element& label);
