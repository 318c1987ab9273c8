/*
 * Turns typed text into the name to look up, and shows a stored name in its two spellings.
 */
#include "names/domain_forms.h"
#include "names/registrable_name.h"
#include "shell/menuhareket.h"
#include "shell/names_lines.h"

// No value means the alert is already on screen and there is nothing to look up.
std::optional<QString> menuhareket::sorgulanacak_ad(const QString& typed) {
    const NameReading reading = registrable_name(typed);
    switch (reading.fault) {
    case NameFault::None:
        return reading.name->ascii;
    case NameFault::Lookalike:
        uyari_goster(context_.localizations.language(shared.dildegeri, names_lines::kLookalikeAlert));
        return std::nullopt;
    case NameFault::OnlySuffix:
        uyari_goster(context_.localizations.language(shared.dildegeri, names_lines::kOnlySuffixAlert));
        return std::nullopt;
    case NameFault::Invalid:
        break;
    }
    // Text that is no name still goes on, trimmed, and raises no alert here.
    return typed.trimmed();
}

void menuhareket::ad_goster(ui::Element& shown, ui::Element& ascii_row, ui::Element& ascii,
                            const QString& stored) {
    const QString unicode = shown_form(stored);
    shown.set_text(unicode);
    ascii.set_text(stored);
    // "xn--mnchen-3ya.de" reads as "münchen.de" and shows the row; "example.com" is the same in
    // both forms and hides it.
    ascii_row.set_active(unicode != stored);
}
