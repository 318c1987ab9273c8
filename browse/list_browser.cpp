/*
 * Swaps the evaluated service list in the shared state for the records that match the bar's
 * choices. start_up() has to run before frame(), since it gives the finder its locale and fills
 * the options whose positions query() reads. frame() then tells a newly evaluated list from its
 * own last result, and searches again only when the list or the query has changed. The finder
 * keeps the full evaluated list, so loosening a filter brings records back.
 */
#include "browse/list_browser.h"

#include "browse/browse_lines.h"
#include "browse/screen_element.h"
#include "settings/preferences.h"

using namespace Qt::StringLiterals;

namespace browse {

// The elements are looked up once and held by reference, so the screen's tree must outlive this
// object.
ListBrowser::ListBrowser(ProcessContext& context, ui::Tree& screen)
    : context_(context), shared(context.shared), search_(screen_element(screen, u"search_box")),
      kind_(screen_element(screen, u"kind_filter")), within_(screen_element(screen, u"within_filter")),
      order_(screen_element(screen, u"order_choice")), notice_(screen_element(screen, u"kayityok_uyarisi")) {}

void ListBrowser::start_up() {
    const int lang = shared.dildegeri;
    finder_ = RecordFinder(Localizations::locale(lang));
    auto line = [&](int n) { return context_.localizations.language(lang, n); };
    search_.set_description(line(lines::kSearch));
    kind_.set_description(line(lines::kKindName));
    within_.set_description(line(lines::kWithinName));
    order_.set_description(line(lines::kOrderName));
    // query() reads these options by position: 0 all, 1 domains, 2 hostings.
    kind_.clear_options();
    kind_.add_option(line(lines::kAllKinds));
    kind_.add_option(line(lines::kDomains));
    kind_.add_option(line(lines::kHostings));
    kind_.select(0);
    within_.clear_options();
    within_.add_option(line(lines::kAnyExpiry));
    for (int days : kWithinDays)
        within_.add_option(line(lines::kWithin).arg(days));
    within_.select(0);
    order_.clear_options();
    for (int k = 0; k < 4; ++k)
        order_.add_option(line(lines::kOrders + k));
    const Order remembered =
        order_from_word(Preferences(context_.platform.services.data_folder()).value(Preferences::kListOrder));
    // Set along with the selection, so the first frame() sees no change and does not write the
    // preference back.
    remembered_order_ = static_cast<int>(remembered);
    order_.select(remembered_order_);
}

Query ListBrowser::query() const {
    Query q;
    q.text = search_.text();
    q.kind = kind_.selected() == 1   ? KindFilter::Domains
             : kind_.selected() == 2 ? KindFilter::Hostings
                                     : KindFilter::All;
    const int within = within_.selected();
    // Position 0 is "any" and gives 0; position 2 gives kWithinDays[1], 30 days. A position
    // outside the list also gives 0.
    q.within_days =
        within >= 1 && within <= static_cast<int>(std::size(kWithinDays)) ? kWithinDays[within - 1] : 0;
    q.order = order_.selected() >= 0 && order_.selected() < 4 ? static_cast<Order>(order_.selected())
                                                              : Order::DaysLeft;
    return q;
}

void ListBrowser::frame() {
    // The new order is noted before it is stored, so a failed write is logged once and not on
    // every frame.
    if (order_.selected() >= 0 && order_.selected() != remembered_order_) {
        remembered_order_ = order_.selected();
        if (!Preferences(context_.platform.services.data_folder())
                 .set(Preferences::kListOrder, order_word(static_cast<Order>(remembered_order_))))
            context_.platform.log.error(u"The order of the list could not be stored."_s);
    }
    const RecordList current = shared.listelenecekhizmetler;
    // A list other than the one this last put there must come from a new evaluation.
    const bool evaluated = !current.same_as(shown_);
    const Query q = query();
    if (!evaluated && applied_ == q)
        return;
    if (evaluated) {
        evaluated_ = current;
        finder_.set_records(current);
    }
    applied_ = q;
    const RecordList found = finder_.find(q);
    // Kept even when nothing is replaced below; otherwise the next frame would take the same list
    // for a new evaluation.
    shown_ = found;
    if (found.same_as(current))
        return;
    shared.listelenecekhizmetler = found;
    // An evaluation that found nothing has already cleared the list and shown its notice.
    if (evaluated_.empty())
        return;
    shared.listele_emri = 1;
    shared.listesil_emri = 0;
    notice_.set_active(found.empty());
}

} // namespace browse
