/*
 * Runs the four sort buttons of the market list. Each handler gives sirala its place in kButtons
 * and its own direction flag; sirala sorts shared.domainler in place, flips the flag, updates the
 * captions and sets domain_listele_emri to have the list shown again.
 */
#include "market/market_sort.h"
#include "market/market_texts.h"
#include "shell/menuhareket.h"

using namespace Qt::StringLiterals;

namespace {

struct SortButton {
    QStringView button;
    QStringView caption;
    int line; // of the caption
    SiralamaAnahtari key;
};

// The order is fixed by the handlers below, which pass 0 to 3 as index, and by son_siralama_,
// which holds the same index.
constexpr SortButton kButtons[] = {
    {u"domainegore_sirala", u"sdp_t1", 26, SiralamaAnahtari::Domain},
    {u"uzantiyagore_sirala", u"sdp_t2", 33, SiralamaAnahtari::Uzanti},
    {u"kategoriyegore_sirala", u"sdp_t3", 27, SiralamaAnahtari::Kategori},
    {u"fiyatagore_sirala", u"sdp_t4", 28, SiralamaAnahtari::Fiyat},
};

} // namespace

void menuhareket::domainegore_sirala() {
    sirala(0, domainegore_sirala_durum);
}

void menuhareket::uzantiyagore_sirala() {
    sirala(1, uzantiyagore_sirala_durum);
}

void menuhareket::kategoriyegore_sirala() {
    sirala(2, kategoriyegore_sirala_durum);
}

void menuhareket::fiyatagore_sirala() {
    sirala(3, fiyatagore_sirala_durum);
}

// Text keys in the interface language's order, so that "Çocuk" sorts after "Ceviz" in Turkish.
void menuhareket::sirala(int button, int& durum) {
    // With nothing to sort, the flag and the arrow stay as they were, so the click does not use up
    // a direction.
    if (shared.domainler.empty())
        return;
    // The flag holds the direction of the next click: at 0 the list is sorted ascending and the
    // flag becomes 1, the click after that sorts descending and sets it back to 0. Sorting by
    // another button leaves this flag alone.
    const bool descending = durum != 0;
    const QCollator collator(Localizations::locale(shared.dildegeri));
    sort_offers(shared.domainler, kButtons[button].key, descending, collator);
    durum = descending ? 0 : 1;
    son_siralama_ = button;
    son_siralama_azalan_ = descending;
    siralama_gostergesi();
    shared.domain_listele_emri = 1;
}

// The button that sorted the list last shows its direction, in sight and to a screen reader.
void menuhareket::siralama_gostergesi() {
    for (int i = 0; i < 4; ++i) {
        const SortButton& b = kButtons[i];
        // Read afresh each time, so that an arrow is never added to a caption that already has
        // one.
        const QString caption = context_.localizations.language(shared.dildegeri, b.line);
        // After a new list son_siralama_ is -1, which matches no button: all four lose their arrow
        // and description.
        const bool sorted = i == son_siralama_;
        element(b.caption).set_text(sorted ? caption + (son_siralama_azalan_ ? u" ▼"_s : u" ▲"_s) : caption);
        element(b.button).set_description(
            sorted ? caption + u", "_s +
                         pazar_metni[son_siralama_azalan_ ? market_texts::kDescendingText
                                                          : market_texts::kAscendingText]
                   : QString());
    }
}
