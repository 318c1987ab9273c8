/*
 * Builds the single line of text a screen reader speaks for a service row. Each part is read from
 * a named child, empty parts are dropped and the rest are joined with commas. The shorter overload
 * takes the two sale-state texts from the list's parent and passes them to the other.
 */
#include "desktop/row_accessible_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// A missing child reads as empty text, so callers need no null check.
QString text_of(const ui::Element& parent, QStringView name) {
    const ui::Element* e = parent.find(name);
    return e ? e->text().simplified() : QString();
}

// "Expiry date: 2025-03-30"; the value alone when its caption is missing.
QString captioned(const QString& caption, const QString& value) {
    if (value.isEmpty())
        return {};
    return caption.isEmpty() ? value : caption + u": "_s + value;
}

} // namespace

// The parts are spoken in the order listed, the sale state last; after a renewal the date part
// reads like "Expiry date: 2025-03-30 → 2026-03-30".
QString row_accessible_text(const ui::Element& row, const QString& on_sale, const QString& not_on_sale) {
    QStringList parts{
        text_of(row, u"domain"),
        text_of(row, u"ascii"), // an international name as registries write it
        text_of(row, u"sebep"), // a lookup result's reason
        text_of(row, u"texttur"),
        text_of(row, u"register"),
        text_of(row, u"yenileme"), // what the last refresh found
        captioned(text_of(row, u"textbitistarihi"),
                  text_of(row, u"eskibitistarihi").isEmpty()
                      ? text_of(row, u"bitistarihi")
                      : text_of(row, u"eskibitistarihi") + u" → "_s + text_of(row, u"bitistarihi")),
        captioned(text_of(row, u"textkalangunsayisi"), text_of(row, u"kalangunsayisi")),
    };
    const ui::Element* sale = row.find(u"satisakoybuton");
    if (sale && sale->active())
        parts.append(text_of(row, u"satisdurum") == u"1" ? on_sale : not_on_sale);
    parts.removeIf([](const QString& part) { return part.isEmpty(); });
    return parts.join(u", "_s);
}

// A list without a parent gives empty sale texts, which the other overload drops.
QString row_accessible_text(const ui::Element& list, const ui::Element& row) {
    const ui::Element* beside = list.parent();
    return row_accessible_text(row, beside ? text_of(*beside, u"satista_metni") : QString(),
                               beside ? text_of(*beside, u"satista_degil_metni") : QString());
}
