#pragma once

#include "shell/shared_state.h"
#include "ui/element.h"

#include <array>
#include <unordered_set>
#include <vector>

// The service list view: one row per record of `listelenecekhizmetler`, a clone of the row template
// under the list element, made when the row is needed. It acts on `listele_emri` and `listesil_emri`
// in its frame step; its row handlers only record what was clicked.
class faturaListeleme : public ui::RowSource {
public:
    faturaListeleme(SharedState& shared, ui::Element& list, const ui::Element& row_template);
    faturaListeleme(const faturaListeleme&) = delete;
    faturaListeleme& operator=(const faturaListeleme&) = delete;

    void frame();
    void olustur();
    void listesil();

    // The named children that a build writes, in the order the template holds them.
    enum Child {
        sirano,
        ID,
        tur,
        texttur,
        imagek,
        imagey,
        domain,
        register_,
        bitistarihi,
        kalangunsayisi,
        textbitistarihi,
        textkalangunsayisi,
        satisdurum,
        satisakoybuton,
        satisakoybuton_Text,
        yenileme,        // what the last refresh found: "renewed", "not renewed yet", "released"
        eskibitistarihi, // the expiry before a renewal, while the row says "renewed"
        soluk,           // "1" when the name was released: the row is drawn grey
        ascii,           // an international name's A-label, which the screen reader says after it
        child_count
    };
    static const std::array<QString, child_count>& child_names();

    void fill_row(ui::Element& row, int index) override;

    // Rewrites the row of `r` in place after a refresh answer, when the list shows it.
    static void kaydi_yenile(SharedState& shared, const hizmetTablosu& r);
    // Rewrites the mark of the rows made of the records `IDs` names after their marks changed; the
    // other rows take the new marks when they are made.
    static void isaretleri_yenile(SharedState& shared, const std::unordered_set<int>& IDs);

private:
    ui::Element& child(ui::Element& row, Child which) const;
    void satir_tiklandi(ui::Element& row);
    void satisbutonu_tiklandi(ui::Element& row);

    SharedState& shared;
    ui::Element& list_;
    const ui::Element& template_;
    // Where each named child sits in a row, as child positions from the row's root, found once in the
    // template so that building thousands of rows searches nothing.
    std::array<std::vector<int>, child_count> paths_;
    // The records of the last build, as they were then: the rows show these until the next build.
    RecordList shown_;
    int ilkelemansayisi = 0;
};
