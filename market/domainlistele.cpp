#include "market/domainlistele.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

bool path_to(const ui::Element& from, const QString& name, std::vector<int>& path) {
    const auto& children = from.children();
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        path.push_back(i);
        if (children[i]->name() == name || path_to(*children[i], name, path))
            return true;
        path.pop_back();
    }
    return false;
}

ui::Element& at(ui::Element& root, const std::vector<int>& path) {
    ui::Element* e = &root;
    for (int i : path)
        e = e->children()[i].get();
    return *e;
}

} // namespace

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
        if (!path_to(template_, child_names()[c], path))
            throw std::logic_error("The market row template lacks the child " +
                                   child_names()[c].toStdString());
        paths_[c] = std::move(path);
    }
}

void domainlistele::frame() {
    if (shared.domain_listele_emri == 1) {
        if (ilkelemansayisi != 0)
            listesil();
        ilkelemansayisi = static_cast<int>(shared.domainler.size());
        olustur();
        shared.domain_listele_emri = 0;
    }
    if (shared.domain_listesil_emri == 1) {
        listesil();
        shared.domain_listesil_emri = 0;
    }
}

void domainlistele::olustur() {
    shown_ = std::make_shared<const std::vector<domainListesi>>(shared.domainler);
    list_.show_rows(template_, *this, static_cast<int>(shown_->size()));
    shared.domainelemanlar = RowArray(list_);
}

void domainlistele::listesil() {
    list_.remove_rows();
    shown_ = std::make_shared<const std::vector<domainListesi>>();
}

void domainlistele::fill_row(ui::Element& row, int i) {
    const domainListesi& r = (*shown_)[i];
    at(row, paths_[sirano]).set_text(QString::number(i));
    at(row, paths_[ID]).set_text(QString::number(r.ID));
    at(row, paths_[domain]).set_text(r.domain);
    at(row, paths_[uzanti]).set_text(r.uzanti);
    at(row, paths_[kategori]).set_text(r.kategori);
    at(row, paths_[fiyat]).set_text(r.fiyat);
    at(row, paths_[iletisim]).set_text(r.iletisim);
    at(row, paths_[textiletisim]).set_text(shared.t_iletisim);
    if (r.neden == 1) {
        at(row, paths_[uyari]).set_text(shared.t_uyari);
        at(row, paths_[uyari]).set_active(true);
        at(row, paths_[iletisim]).set_active(false);
    }
}
