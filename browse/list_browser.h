#pragma once

#include "browse/record_finder.h"
#include "shell/process_context.h"
#include "ui/tree.h"

#include <memory>
#include <optional>

namespace browse {

// The bar above the service list: the search box, the kind and expiry filters and the order. Each
// frame, before the list view builds, it puts the matching records of the evaluated list in place of
// that list; an evaluation puts a new list in place, which is searched again. The order chosen is
// remembered in the preferences.
class ListBrowser {
public:
    ListBrowser(ProcessContext& context, ui::Tree& screen);
    ListBrowser(const ListBrowser&) = delete;
    ListBrowser& operator=(const ListBrowser&) = delete;

    // Fills the choices in the interface language and selects the remembered order.
    void start_up();
    void frame();

    // The days of the expiry filter's choices after "any".
    static constexpr int kWithinDays[] = {7, 30, 90, 365};

private:
    Query query() const;

    ProcessContext& context_;
    SharedState& shared;
    ui::Element& search_;
    ui::Element& kind_;
    ui::Element& within_;
    ui::Element& order_;
    ui::Element& notice_;
    RecordFinder finder_;
    // The evaluated list the finder holds, and the list this put in its place.
    RecordList evaluated_;
    RecordList shown_;
    std::optional<Query> applied_;
    int remembered_order_ = 0;
};

} // namespace browse
