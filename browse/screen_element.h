#pragma once

#include "ui/tree.h"

#include <stdexcept>

namespace browse {

// A layout that lacks an element the bar needs is a programming error, found at the first build.
inline ui::Element& screen_element(ui::Tree& screen, QStringView name) {
    if (ui::Element* e = screen.find(name))
        return *e;
    throw std::logic_error("The screen layout has no element " + name.toString().toStdString());
}

} // namespace browse
