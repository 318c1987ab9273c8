/*
 * Closes, frame by frame, whichever detail open_ recorded before both became active, then records
 * the one left for the next frame.
 */
#include "browse/one_detail_open.h"

#include "browse/screen_element.h"

namespace browse {

OneDetailOpen::OneDetailOpen(ui::Tree& screen)
    : domain_(screen_element(screen, u"domaindetaypaneli")),
      hosting_(screen_element(screen, u"hosting_gun_paneli")) {}

void OneDetailOpen::frame() {
    if (domain_.active() && hosting_.active() && open_)
        open_->set_active(false);
    open_ = domain_.active() ? &domain_ : hosting_.active() ? &hosting_ : nullptr;
}

} // namespace browse
