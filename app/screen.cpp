/*
 * Builds one screen from the process context, starts its parts and steps them frame by frame, with
 * the scheduler's tasks last.
 */
#include "app/screen.h"

#include <stdexcept>

namespace {

ui::Element& named(ui::Tree& tree, QStringView name) {
    if (ui::Element* e = tree.find(name))
        return *e;
    // Throwing here ends the Screen's construction when the layout lacks a list's name.
    throw std::logic_error("The screen layout has no element " + name.toString().toStdString());
}

} // namespace

// Members are built in the header's declaration order: layout_ must stay first, since later ones
// take its tree and row templates.
Screen::Screen(ProcessContext& context)
    : layout_(build_screen_layout(context.platform.services.assets_folder())),
      scheduler_(context.platform.clock, context.platform.http, context.platform.log),
      notifications_(context.platform.notifications),
      controller_(context, layout_.tree, scheduler_, notifications_), browser_(context, layout_.tree),
      one_detail_(layout_.tree), selection_(context, layout_.tree, controller_),
      settings_(context, layout_.tree, controller_), channels_(context, layout_.tree),
      fatura_(context.shared, named(layout_.tree, u"hizmetlistesi"), *layout_.hizmet_satiri),
      domainsonuc_(context.shared, named(layout_.tree, u"domainsonuclistesi"), *layout_.domainsonuc_satiri),
      domainlistele_(context.shared, named(layout_.tree, u"domainlistesi"), *layout_.domain_satiri) {}

void Screen::start_up() {
    notifications_.start_up();
    controller_.start_up();
    browser_.start_up();
    selection_.start_up();
    settings_.start_up();
    channels_.start_up();
}

bool Screen::frame() {
    controller_.frame();
    one_detail_.frame();
    settings_.frame();
    const bool channels_waiting = channels_.frame();
    browser_.frame();
    fatura_.frame();
    selection_.frame();
    domainsonuc_.frame();
    domainlistele_.frame();
    // run() stands left of || so that tasks run even while channels_waiting is true; swapped, the
    // short circuit would skip them.
    return scheduler_.run() || channels_waiting;
}
