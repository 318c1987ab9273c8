/*
 * Spreads the chosen language over the desktop. dil_degisimini_yap reads every line of one
 * language into a local array, then hands the lines out by index to labels, control descriptions
 * and the text members. dilpaneli_kaydetbuton only stores a newly picked index and leaves the
 * shown texts alone. Both rest on shared.dildegeri, so it must be set before either runs.
 */
#include "market/market_texts.h"
#include "shell/desktop_lines.h"
#include "shell/line_receivers.h"
#include "shell/menuhareket.h"

using namespace Qt::StringLiterals;

void menuhareket::dil_degisimini_yap() {
    const int lang = shared.dildegeri;
    const bool known = lang >= 0 && lang < Localizations::kLanguageCount;
    for (int code = 0; code < Localizations::kLanguageCount; ++code) {
        // Exactly one pair is active for a known index. An index outside the range matches no
        // code, so every pair is switched off.
        element(u"hp_"_s + Localizations::code(code) + u"text"_s).set_active(code == lang);
        element(u"yp_"_s + Localizations::code(code) + u"panel"_s).set_active(code == lang);
    }
    // Emptied first because the options are appended below; a second run would otherwise list each
    // one twice.
    dil.clear_options();
    nedenler.clear_options();
    // An unknown index still gets texts, those of language 0, while both option lists stay empty.
    const int lookup_lang = known ? lang : 0;

    std::array<QString, Localizations::kLineCount> lines;
    for (int line = 0; line < Localizations::kLineCount; ++line)
        lines[line] = context_.localizations.language(lookup_lang, line);
    shared.gosterim = DisplayedValues(lookup_lang, [&lines](int line) { return lines[line]; });
    if (known) {
        // Each language under its own name: a user looks for the one they read.
        for (const QString& name : DisplayedValues::language_names())
            dil.add_option(name);
        for (const QString& reason : shared.gosterim.withdrawal_reasons())
            nedenler.add_option(reason);
        // The first reason is the answer to offer: an empty box would read as nothing to choose.
        nedenler.select(0);
    }

    // One line can feed several labels, and a name the screen does not have is skipped.
    for (const LineReceivers& receivers : line_receivers())
        for (const QString& name : receivers.labels)
            if (ui::Element* label = screen_.find(name))
                label->set_text(lines[receivers.line]);
    for (const LineReceivers& receivers : description_receivers())
        for (const QString& name : receivers.labels)
            if (ui::Element* control = screen_.find(name))
                control->set_description(lines[receivers.line]);

    shared.t_bitistarihi = lines[43];
    shared.t_kalangunsayisi = lines[44];
    shared.t_satisakoy = lines[45];
    shared.t_satistancikar = lines[46];
    shared.t_iletisim = lines[47];
    shared.t_uyari = lines[48];
    for (int k = 1; k <= 9; ++k)
        not_text[k] = lines[48 + k];
    for (int k = 1; k <= 4; ++k)
        uyari[k] = lines[72 + k];
    for (int k = 5; k <= 20; ++k)
        uyari[k] = lines[72 + k];
    shared.t_sureuyarisi = lines[94];
    kayit_hatasi = lines[110];
    ilerleme_metni = lines[120];
    coklu_eklendi_metni = lines[desktop_lines::kAdded];
    coklu_tekrar_metni = lines[desktop_lines::kRepeated];
    coklu_kayitli_metni = lines[desktop_lines::kAlreadyStored];
    tarih_okunamadi_metni = lines[desktop_lines::kDateUnreadable];
    for (int k = 0; k < exchange_lines::kCount; ++k)
        aktarim_metinleri[k] = lines[exchange_lines::kFirst + k];
    // The later lines sit apart in the table but follow directly in the array, so its size must
    // cover kCount + kLaterCount.
    for (int k = 0; k < exchange_lines::kLaterCount; ++k)
        aktarim_metinleri[exchange_lines::kCount + k] = lines[exchange_lines::kLaterFirst + k];
    for (int k = 0; k < market_texts::kCount; ++k)
        pazar_metni[k] = lines[market_texts::kFirstLine + k];
    // Called only after pazar_metni is refilled, so it cannot pick up the previous language from
    // there.
    pazar_durumunu_goster();
    for (int k = 0; k < 3; ++k)
        shared.t_yenileme_isareti[k] = lines[refresh_lines::kRowMarks + k];
    // The rows' certificate words follow the language too.
    sertifika_isaretleri();
    for (int k = 0; k < refresh_lines::kPanelWordCount; ++k)
        durum_sozleri[k] = lines[refresh_lines::kActive + k];
    for (int k = 0; k < undo_lines::kCount; ++k)
        geri_alma_metinleri[k] = lines[undo_lines::kFirst + k];
    for (int k = 0; k < proof_lines::kCount; ++k)
        kanit_metinleri[k] = lines[proof_lines::kFirst + k];
    shared.t_kanitsiz = lines[proof_lines::kNotProven];
    takvim_sozleri = {Localizations::locale(lookup_lang), lines[69], lines[68],
                      lines[desktop_lines::kPreviousMonth], lines[desktop_lines::kNextMonth]};
}

// The new language shows once the screen is rebuilt; start-up reads the stored index back.
void menuhareket::dilpaneli_kaydetbuton() {
    // The option's position is stored as the language index, so the names must be listed in index
    // order.
    const int chosen = dil.selected();
    if (chosen == shared.dildegeri || chosen < 0)
        return;
    // Runs before the write, so it has taken effect even when updateayar throws.
    context_.localizations.clear();
    try {
        db.updateayar(chosen);
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The language could not be stored: "_s + QString::fromUtf8(e.what()));
    }
}
