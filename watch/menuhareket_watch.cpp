#include "shell/menuhareket.h"
#include "watch/change_words.h"

using namespace Qt::StringLiterals;

namespace {

// The changes a detail panel shows: enough for years of a name's life, never a panel without end.
constexpr int kShownChanges = 50;

} // namespace

std::function<QString(int line)> menuhareket::izleme_satiri() const {
    const int lang =
        shared.dildegeri >= 0 && shared.dildegeri < Localizations::kLanguageCount ? shared.dildegeri : 0;
    Localizations& texts = context_.localizations;
    return [&texts, lang](int line) { return texts.language(lang, line); };
}

void menuhareket::gecmisi_goster(const hizmetTablosu& r) {
    ui::Element* label = screen_.find(u"dgp_gecmis"_s);
    if (!label)
        return;
    std::vector<GecmisKaydi> changes;
    try {
        changes = db.gecmis_oku(r.ID, r.domain, kShownChanges);
    } catch (const std::exception& e) {
        context_.platform.log.error(u"The registry history cannot be read: "_s + QString::fromUtf8(e.what()));
    }
    label->set_text(watch::history_text(changes, izleme_satiri(), shared.gosterim));
}
