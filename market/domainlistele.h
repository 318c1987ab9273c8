#pragma once

#include "shell/shared_state.h"
#include "ui/element.h"

#include <array>
#include <memory>
#include <vector>

// The market list view: one row per offer of `domainler`, a clone of the market row template under
// the list element, made when the row is needed. It acts on `domain_listele_emri` and
// `domain_listesil_emri` in its frame step.
class domainlistele : public ui::RowSource {
public:
    domainlistele(SharedState& shared, ui::Element& list, const ui::Element& row_template);
    domainlistele(const domainlistele&) = delete;
    domainlistele& operator=(const domainlistele&) = delete;

    void frame();
    void olustur();
    void listesil();

    enum Child { sirano, ID, domain, uzanti, kategori, fiyat, iletisim, textiletisim, uyari, child_count };
    static const std::array<QString, child_count>& child_names();

    void fill_row(ui::Element& row, int index) override;

private:
    SharedState& shared;
    ui::Element& list_;
    const ui::Element& template_;
    // Child positions from a row's root, found once in the template.
    std::array<std::vector<int>, child_count> paths_;
    // The offers of the last build as they were then: a sort reorders `domainler`, the rows follow at
    // the rebuild it asks for.
    std::shared_ptr<const std::vector<domainListesi>> shown_ =
        std::make_shared<const std::vector<domainListesi>>();
    int ilkelemansayisi = 0;
};
