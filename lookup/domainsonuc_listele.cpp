/*
 * Turns the shared result entries into rows of a list element. frame() hands the two shared
 * commands to run_list_commands with the callbacks that build and clear the rows. A build copies
 * the entries, and fill_row writes from that copy, not from the shared array.
 */
#include "lookup/domainsonuc_listele.h"

#include "shell/list_commands.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Same order as the Child enum, whose values index it.
const std::array<QString, 3> kChildNames = {u"sirano"_s, u"domain"_s, u"sebep"_s};

} // namespace

domainsonuclistele::domainsonuclistele(SharedState& state, ui::Element& list, const ui::Element& row_template)
    : shared(state), list_(list), template_(row_template) {
    // A missing child must fail here, since fill_row dereferences what find returns unchecked.
    for (const QString& name : kChildNames)
        if (!template_.find(name))
            throw std::logic_error("The result row template lacks the child " + name.toStdString());
}

void domainsonuclistele::frame() {
    run_list_commands(
        shared.domainsonuc_listele_emri, shared.domainsonuc_listesil_emri, ilkelemansayisi,
        static_cast<int>(shared.domainsonuc.size()), [this] { olustur(); }, [this] { listesil(); });
}

void domainsonuclistele::olustur() {
    // Copied before show_rows, because fill_row indexes this copy.
    shown_ = shared.domainsonuc;
    list_.show_rows(template_, *this, static_cast<int>(shown_.size()));
    shared.domainsonucelemanlar = RowArray(list_);
}

// The array and `ilkelemansayisi` stay as they are; only the rows go, at once.
void domainsonuclistele::listesil() {
    if (shared.domainsonucelemanlar && shared.domainsonucelemanlar->holds_rows() &&
        shared.domainsonucelemanlar->of(list_)) {
        list_.remove_rows();
        shown_.clear();
    }
}

void domainsonuclistele::fill_row(ui::Element& row, int i) {
    const domainsonucListesi& entry = shown_[i];
    row.find(kChildNames[sirano])->set_text(QString::number(i));
    row.find(kChildNames[domain])->set_text(entry.domain);
    row.find(kChildNames[sebep])->set_text(entry.sebep);
}
