/*
 * Shows the service records as list rows and turns clicks on them into requests in the shared
 * state. frame passes the list commands on to olustur and listesil; olustur copies the records and
 * hands the list a row source, whose fill_row writes a row from its record. The row's own texts,
 * such as ID, tur and satisdurum, carry what the click handlers read back later. The static
 * methods update rows already made, without a rebuild, and share write_refresh_mark with fill_row
 * so that both show the same marks.
 */
#include "shell/fatura_listeleme.h"

#include "names/domain_forms.h"
#include "shell/list_commands.h"
#include "shell/refresh_mark.h"
#include "ui/child_path.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Writes the mark, the old expiry date and the faded flag together, with an empty text or "0"
// where nothing applies, so no earlier state lingers in a row that is updated.
void write_refresh_mark(ui::Element& mark, ui::Element& old_expiry, ui::Element& faded,
                        const hizmetTablosu& r, const SharedState& shared) {
    const auto found = shared.yenileme.find(r.ID);
    const YenilemeDurumu* durum = found == shared.yenileme.end() ? nullptr : &found->second;
    const YenilemeIsareti isaret = yenileme_isareti(r, durum);
    // Yok has no text of its own, so the texts start with the value after it, and hence the 1
    // taken off.
    QString text =
        isaret == YenilemeIsareti::Yok ? QString() : shared.t_yenileme_isareti[static_cast<int>(isaret) - 1];
    if (const auto certificate = shared.sertifika_isareti.find(r.ID);
        certificate != shared.sertifika_isareti.end())
        text = text.isEmpty() ? certificate->second : text + u" · "_s + certificate->second;
    mark.set_text(text);
    // durum is read here without a test, so yenileme_isareti must answer Yenilendi only for a
    // record that has a state.
    old_expiry.set_text(isaret == YenilemeIsareti::Yenilendi ? shared.gosterim.date(durum->onceki_bittarih)
                                                             : QString());
    faded.set_text(isaret == YenilemeIsareti::Birakildi ? u"1"_s : u"0"_s);
}

} // namespace

// The order has to agree with the Child numbers, because the constructor stores the path of name c
// at index c and child looks it up there.
const std::array<QString, faturaListeleme::child_count>& faturaListeleme::child_names() {
    static const std::array<QString, child_count> names = {
        u"sirano"_s,
        u"ID"_s,
        u"tur"_s,
        u"texttur"_s,
        u"imagek"_s,
        u"imagey"_s,
        u"domain"_s,
        u"register"_s,
        u"bitistarihi"_s,
        u"kalangunsayisi"_s,
        u"textbitistarihi"_s,
        u"textkalangunsayisi"_s,
        u"satisdurum"_s,
        u"satisakoybuton"_s,
        u"Text"_s,
        u"yenileme"_s,
        u"eskibitistarihi"_s,
        u"soluk"_s,
        u"ascii"_s,
    };
    return names;
}

// Finds the children once in the template and keeps their paths, so a row is filled without
// searching by name. This holds only for rows built like the template. A missing child stops the
// construction.
faturaListeleme::faturaListeleme(SharedState& state, ui::Element& list, const ui::Element& row_template)
    : shared(state), list_(list), template_(row_template) {
    for (int c = 0; c < child_count; ++c) {
        // The caption "Text" is the sale button's own child; other rows may hold a "Text" too.
        std::vector<int> path = c == satisakoybuton_Text ? paths_[satisakoybuton] : std::vector<int>{};
        if (!ui::path_to(ui::at_path(template_, path), child_names()[c], path))
            throw std::logic_error("The service row template lacks the child " +
                                   child_names()[c].toStdString());
        paths_[c] = std::move(path);
    }
}

ui::Element& faturaListeleme::child(ui::Element& row, Child which) const {
    return ui::at_path(row, paths_[which]);
}

void faturaListeleme::frame() {
    run_list_commands(
        shared.listele_emri, shared.listesil_emri, ilkelemansayisi,
        static_cast<int>(shared.listelenecekhizmetler.size()), [this] { olustur(); }, [this] { listesil(); });
}

// The records are kept, not the rows: a row is written from its record when it is needed.
void faturaListeleme::olustur() {
    // Copied before the rows are asked for, as fill_row reads shown_. Later changes to the shared
    // list do not reach the rows' source until the next build.
    shown_ = shared.listelenecekhizmetler;
    list_.show_rows(template_, *this, static_cast<int>(shown_.size()));
    shared.elemanlar = RowArray(list_);
}

void faturaListeleme::listesil() {
    // shared.elemanlar may stand for the rows of another list, which this one must not remove.
    if (shared.elemanlar && shared.elemanlar->holds_rows() && shared.elemanlar->of(list_)) {
        list_.remove_rows();
        shown_.clear();
    }
}

// Writes both outcomes of a choice, active or not and text or empty, so that the row does not
// depend on what it held before. The sale button ends up active only for a domain with at least
// one day left.
void faturaListeleme::fill_row(ui::Element& row, int i) {
    const hizmetTablosu& r = shown_[static_cast<std::size_t>(i)];
    const bool is_domain = r.hizmettur == 1;
    child(row, sirano).set_text(QString::number(i));
    child(row, ID).set_text(QString::number(r.ID));
    child(row, texttur).set_text(shared.gosterim.kind(r.hizmettur));
    child(row, imagek).set_active(!is_domain);
    child(row, imagey).set_active(is_domain);
    child(row, satisakoybuton).set_active(is_domain);
    child(row, bitistarihi).set_text(shared.gosterim.date(r.bittarih));
    const QString shown = shown_form(r.domain);
    child(row, domain).set_text(shown);
    // The stored name is added only where the shown form differs from it; otherwise the row would
    // say the same name twice.
    child(row, ascii).set_text(shown == r.domain ? QString() : r.domain);
    child(row, register_).set_text(r.register_);
    child(row, kalangunsayisi).set_text(QString::number(r.kalangunsayisi));
    child(row, tur).set_text(QString::number(r.hizmettur));
    child(row, textbitistarihi).set_text(shared.t_bitistarihi);
    child(row, textkalangunsayisi).set_text(shared.t_kalangunsayisi);
    child(row, satisakoybuton_Text)
        .set_text(r.satisdurumu != 0 ? shared.t_satistancikar : shared.t_satisakoy);
    // Kept as "0" or "1" beside the translated caption, so that the click handler does not depend
    // on the language.
    child(row, satisdurum).set_text(r.satisdurumu != 0 ? u"1"_s : u"0"_s);
    if (r.kalangunsayisi < 1)
        child(row, satisakoybuton).set_active(false);
    write_refresh_mark(child(row, yenileme), child(row, eskibitistarihi), child(row, soluk), r, shared);

    // The handlers hold a reference to the row and read its texts at the click, so they act on
    // what the row then shows and not on the values of this call.
    child(row, satisakoybuton).on_click([this, &row] { satisbutonu_tiklandi(row); });
    row.on_click([this, &row] { satir_tiklandi(row); });
}

// Leaves the chosen record and one request in the shared state: "0" asks to put it on sale, "1" to
// take it off. Any other text raises no request, though the record's ID and row number are still
// set.
void faturaListeleme::satisbutonu_tiklandi(ui::Element& row) {
    shared.secilenhizmetID = child(row, ID).text().toInt();
    const QString& state = child(row, satisdurum).text();
    if (state == u"0")
        shared.satisakoy_tiklandi = 1;
    else if (state == u"1")
        shared.satistancikar_tiklandi = 1;
    shared.tiklanan_hizmet_no = child(row, sirano).text().toInt();
}

void faturaListeleme::satir_tiklandi(ui::Element& row) {
    shared.secilenhizmetID = child(row, ID).text().toInt();
    // Type 1 is a domain; any other number opens as a hosting account, the same division fill_row
    // makes.
    if (child(row, tur).text().toInt() == 1)
        shared.domaintiklandi = 1;
    else
        shared.hostingtiklandi = 1;
}

// Rewrites the marks of the given records in rows that already exist. Being static, it has no
// paths_ and finds the children by name.
void faturaListeleme::isaretleri_yenile(SharedState& shared, const std::unordered_set<int>& IDs) {
    if (!shared.elemanlar)
        return;
    const auto& shown = shared.listelenecekhizmetler;
    for (const int index : shared.elemanlar->made()) {
        // The shared list may have become shorter since the rows were made, so the index is tested
        // before it is used.
        if (index >= static_cast<int>(shown.size()) ||
            !IDs.contains(shown[static_cast<std::size_t>(index)].ID))
            continue;
        ui::Element* row = shared.elemanlar->at(index);
        ui::Element* mark = row->find(u"yenileme"_s);
        ui::Element* old_expiry = row->find(u"eskibitistarihi"_s);
        ui::Element* faded = row->find(u"soluk"_s);
        // A row without these three children is passed over.
        if (mark && old_expiry && faded)
            write_refresh_mark(*mark, *old_expiry, *faded, shown[static_cast<std::size_t>(index)], shared);
    }
}

void faturaListeleme::kaydi_yenile(SharedState& shared, const hizmetTablosu& r) {
    if (!shared.elemanlar)
        return;
    const auto& shown = shared.listelenecekhizmetler;
    const auto at =
        std::find_if(shown.begin(), shown.end(), [&r](const hizmetTablosu& s) { return s.ID == r.ID; });
    // The row is found by the record's position in the shared list; a record that is not listed
    // gives null.
    ui::Element* row =
        at == shown.end() ? nullptr : shared.elemanlar->at(static_cast<int>(at - shown.begin()));
    const QString id = QString::number(r.ID);
    auto named = [row](const QString& name) { return row->find(name); };
    // The shared list may have changed since the rows were built, and the position would then lead
    // to another record's row. Comparing the ID the row itself holds prevents writing into it. The
    // null test comes first because named reads through row.
    if (!row || !named(u"ID"_s) || named(u"ID"_s)->text() != id)
        return;
    named(u"register"_s)->set_text(r.register_);
    named(u"bitistarihi"_s)->set_text(shared.gosterim.date(r.bittarih));
    named(u"kalangunsayisi"_s)->set_text(QString::number(r.kalangunsayisi));
    // A lapsed domain renewed can be offered again, as a build would show it.
    named(u"satisakoybuton"_s)->set_active(r.hizmettur == 1 && r.kalangunsayisi >= 1);
    write_refresh_mark(*named(u"yenileme"_s), *named(u"eskibitistarihi"_s), *named(u"soluk"_s), r, shared);
}
