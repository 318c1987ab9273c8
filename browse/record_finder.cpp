/*
 * Answers a query with positions in the evaluated list. find chooses which positions to test,
 * either the last matches or a whole order from order_of, and matches tests them one at a time.
 * The folded texts, the orders and the last matches all go by position in records_, so set_records
 * has to drop them together.
 */
#include "browse/record_finder.h"

#include "browse/collation_order.h"

#include <algorithm>
#include <numeric>

namespace browse {

namespace {

// Between the name and the registrar, so that a search never matches across the two.
constexpr QChar kSeparator = u'\n';

QString folded_text(const QString& text) {
    return text.trimmed().toCaseFolded();
}

} // namespace

RecordFinder::RecordFinder(QLocale locale) : locale_(std::move(locale)) {}

void RecordFinder::set_records(RecordList records) {
    records_ = std::move(records);
    haystack_.clear();
    for (auto& order : orders_)
        order.reset();
    // Old positions could point past the end of a shorter list, so no query may narrow across two
    // lists.
    last_.reset();
    last_matches_.clear();
}

// Ties keep the order of days left, so that equal names still show the nearest expiry first.
const std::vector<int>& RecordFinder::order_of(Order order) {
    // The enum value is the index, so it has to stay within the four slots.
    std::optional<std::vector<int>>& slot = orders_[static_cast<int>(order)];
    if (slot)
        return *slot;
    std::vector<int> positions(records_.size());
    std::iota(positions.begin(), positions.end(), 0);
    const RecordList& r = records_;
    auto by_collation = [&](QString hizmetTablosu::*field) {
        std::vector<const QString*> texts;
        texts.reserve(r.size());
        for (const hizmetTablosu& record : r)
            texts.push_back(&(record.*field));
        positions = collation_order(texts, locale_);
    };
    switch (order) {
    // The list arrives in this order, so 0, 1, 2 and so on is already the permutation.
    case Order::DaysLeft:
        break;
    case Order::Name:
        by_collation(&hizmetTablosu::domain);
        break;
    case Order::Registrar:
        by_collation(&hizmetTablosu::register_);
        break;
    case Order::Expiry:
        // "yyyy-MM-dd" sorts as text in date order.
        std::stable_sort(positions.begin(), positions.end(),
                         [&r](int a, int b) { return r[a].bittarih < r[b].bittarih; });
        break;
    }
    slot = std::move(positions);
    return *slot;
}

// Folded when text is first searched, not with every list: most lists are never searched.
void RecordFinder::fold_haystack() {
    // With one text per record, equal sizes mean the folding is done; an empty list returns here
    // too.
    if (haystack_.size() == records_.size())
        return;
    haystack_.reserve(records_.size());
    for (const hizmetTablosu& r : records_)
        haystack_.push_back((r.domain + kSeparator + r.register_).toCaseFolded());
}

// Needs haystack_ filled when folded is not empty, which find sees to. With within_days at 30, a
// record with 30 days left passes and one with 31 does not; negative days left pass any limit.
bool RecordFinder::matches(int index, const Query& query, const QString& folded) const {
    const hizmetTablosu& r = records_[index];
    if (query.kind == KindFilter::Domains && r.hizmettur != 1)
        return false;
    if (query.kind == KindFilter::Hostings && r.hizmettur == 1)
        return false;
    if (query.within_days > 0 && r.kalangunsayisi > query.within_days)
        return false;
    return folded.isEmpty() || haystack_[index].contains(folded);
}

RecordList RecordFinder::find(const Query& query) {
    if (query.lets_all_through()) {
        last_.reset();
        return records_;
    }
    const QString folded = folded_text(query.text);
    if (!folded.isEmpty())
        fold_haystack();
    // Whatever holds "example" also holds "exam", so only the last matches need testing. An empty
    // last text counts as contained. The last matches already stand in the query's order.
    const bool narrows = last_ && last_->kind == query.kind && last_->within_days == query.within_days &&
                         last_->order == query.order && folded.contains(last_folded_);
    std::vector<int> found;
    if (narrows) {
        found.reserve(last_matches_.size());
        for (int index : last_matches_)
            if (matches(index, query, folded))
                found.push_back(index);
    } else {
        const std::vector<int>& order = order_of(query.order);
        found.reserve(order.size());
        for (int index : order)
            if (matches(index, query, folded))
                found.push_back(index);
    }
    // The matches are shown where they are, not copied.
    RecordList shown = records_.picked(RecordList::Order(found.begin(), found.end()));
    last_ = query;
    last_folded_ = folded;
    last_matches_ = std::move(found);
    return shown;
}

} // namespace browse
