#pragma once

#include "shell/shared_state.h"
#include "ui/element.h"

#include <array>
#include <memory>
#include <vector>

// The results list view of a multi-domain add: one row per entry of `domainsonuc`, a clone of its
// row template under the list element, made when the row is needed. It acts on
// `domainsonuc_listele_emri` and `domainsonuc_listesil_emri` in its frame step; its rows only show
// text.
class domainsonuclistele : public ui::RowSource {
public:
    domainsonuclistele(SharedState& shared, ui::Element& list, const ui::Element& row_template);
    domainsonuclistele(const domainsonuclistele&) = delete;
    domainsonuclistele& operator=(const domainsonuclistele&) = delete;

    void frame();
    void olustur();
    void listesil();

    void fill_row(ui::Element& row, int index) override;

private:
    enum Child { sirano, domain, sebep, child_count };

    SharedState& shared;
    ui::Element& list_;
    const ui::Element& template_;
    // The entries of the last build, as they were then: an answer that comes later makes no row.
    std::vector<domainsonucListesi> shown_;
    int ilkelemansayisi = 0;
};
