/*
 * Shows the market's offers as rows built from a template. Each frame step hands the build and
 * clear flags to the shared command runner, with the two methods that carry them out. A build
 * copies the offers first, and rows are then filled from that copy by index, not from the shared
 * list, which may change in between. The positions of a row's children are looked up once, at
 * construction.
 */
#include "market/domainlistele.h"

#include "names/domain_forms.h"
#include "shell/list_commands.h"
#include "ui/child_path.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

// The order must be that of the Child enum, because the paths found for these names are indexed by
// it.
const std::array<QString, domainlistele::child_count>& domainlistele::child_names() {
    static const std::array<QString, child_count> names = {
        u"sirano"_s, u"ID"_s,       u"domain"_s,       u"uzanti"_s, u"kategori"_s,
        u"fiyat"_s,  u"iletisim"_s, u"textiletisim"_s, u"uyari"_s,
    };
    return names;
}

domainlistele::domainlistele(SharedState& state, ui::Element& list, const ui::Element& row_template)
    : shared(state), list_(list), template_(row_template) {
    for (int c = 0; c < child_count; ++c) {
        std::vector<int> path;
        // A template without one of the children stops construction, so filling a row needs no
        // check for a missing path.
        if (!ui::path_to(template_, child_names()[c], path))
            throw std::logic_error("The market row template lacks the child " +
                                   child_names()[c].toStdString());
        paths_[c] = std::move(path);
    }
}

void domainlistele::frame() {
    run_list_commands(
        shared.domain_listele_emri, shared.domain_listesil_emri, ilkelemansayisi,
        static_cast<int>(shared.domainler.size()), [this] { olustur(); }, [this] { listesil(); });
}

void domainlistele::olustur() {
    // The copy is replaced before the rows are announced, because filling a row reads it and the
    // row count is taken from it.
    shown_ = std::make_shared<const std::vector<domainListesi>>(shared.domainler);
    list_.show_rows(template_, *this, static_cast<int>(shown_->size()));
    shared.domainelemanlar = RowArray(list_);
}

void domainlistele::listesil() {
    // The rows go first, so that no row is left whose index would lie outside the emptied copy.
    list_.remove_rows();
    shown_ = std::make_shared<const std::vector<domainListesi>>();
}

void domainlistele::fill_row(ui::Element& row, int i) {
    const domainListesi& r = (*shown_)[i];
    // The number shown is the position counted from 0, while the next field is the offer's own ID.
    ui::at_path(row, paths_[sirano]).set_text(QString::number(i));
    ui::at_path(row, paths_[ID]).set_text(QString::number(r.ID));
    // Offers travel in the stored form; buyers read international names in Unicode.
    ui::at_path(row, paths_[domain]).set_text(shown_form(r.domain));
    ui::at_path(row, paths_[uzanti]).set_text(shown_form(r.uzanti));
    // An offer whose holder was never proven says so beside its category.
    ui::at_path(row, paths_[kategori])
        .set_text(r.kanitsiz ? r.kategori + u" · "_s + shared.t_kanitsiz : r.kategori);
    ui::at_path(row, paths_[fiyat]).set_text(shared.gosterim.price(r.fiyat));
    ui::at_path(row, paths_[iletisim]).set_text(r.iletisim);
    // The caption ends in the language's own separator, so that the contact follows it directly.
    ui::at_path(row, paths_[textiletisim]).set_text(shared.gosterim.captioned(shared.t_iletisim, QString()));
    // For this reason code the warning takes the place of the contact, which is filled in but
    // hidden. Rows with another code keep the visibility that the template gave them.
    if (r.neden == 1) {
        ui::at_path(row, paths_[uyari]).set_text(shared.t_uyari);
        ui::at_path(row, paths_[uyari]).set_active(true);
        ui::at_path(row, paths_[iletisim]).set_active(false);
    }
}
