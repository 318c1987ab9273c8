#pragma once

#include "ui/tree.h"

namespace browse {

// Where the detail panel lies beside the list (a wide window), a row can be opened while another
// record's detail shows: the domain detail and the hosting detail would then both be open. The one
// opened last stays; the other closes.
class OneDetailOpen {
public:
    explicit OneDetailOpen(ui::Tree& screen);
    void frame();

private:
    ui::Element& domain_;
    ui::Element& hosting_;
    ui::Element* open_ = nullptr;
};

} // namespace browse
