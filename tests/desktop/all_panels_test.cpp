#include "every_panel.h"
#include "shell/line_receivers.h"
#include "test_record.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The panel directly under the screen that holds `element`.
const ui::Element* panel_of(const ui::Element& element) {
    const ui::Element* e = &element;
    while (e->parent() && e->parent()->parent())
        e = e->parent();
    return e;
}

// Opens every panel of the real window in each language and finds every label that a resource line
// fills shown, with text, and not cut short. With VADE_PANEL_SHOTS set to a folder, each panel is also
// saved there.
TEST(AllPanels, EveryLabelIsFilledInEveryLanguage) {
    const QString shots = qEnvironmentVariable("VADE_PANEL_SHOTS");
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        hizmetTablosu offered = test_record(1, u"kuzey-mobilya.com.tr"_s, u"2025-05-02"_s);
        offered.satisdurumu = 1;
        RenderedApp shown({test_record(1, u"example.com"_s, u"2025-03-30"_s), offered,
                           test_record(2, u"atlas-hosting"_s, u"2025-04-20"_s)},
                          dil);
        AppDriver& app = shown.app;
        MainWindow& window = *shown.window;
        // A market with an offer that is no longer for sale, sorted by price, so that its rows and a
        // sort button's arrow are seen too.
        app.http.answer_always(
            u"liste_oku"_s,
            uR"([{"id":1,"domain":"kuzey-mobilya","uzanti":"com.tr","kategori":"15","fiyat":"12000","iletisim":"0555 123 45 67","neden":"0"},)"
            uR"({"id":2,"domain":"bahce","uzanti":"net","kategori":"4","fiyat":"750","iletisim":"bahce@example.net","neden":"1"}])"_s);
        app.press(u"menu_domainmarket_buton");
        window.frame();
        window.frame();
        app.press(u"menu_home_buton");
        app.press(u"fiyatagore_sirala");
        window.frame();

        std::vector<std::pair<const ui::Element*, QString>> receivers;
        for (const LineReceivers& line : line_receivers()) {
            for (const QString& name : line.labels) {
                const ui::Element* label = app.app().screen().tree().find(name);
                ASSERT_NE(label, nullptr) << "no label " << name.toStdString();
                receivers.emplace_back(label, name);
            }
        }

        auto check = [&](const QString& panel) {
            for (const auto& [label, name] : receivers) {
                if (panel_of(*label)->name() != panel)
                    continue;
                auto* widget = qobject_cast<QLabel*>(window.renderer().widget_of(*label));
                ASSERT_NE(widget, nullptr) << name.toStdString();
                // Only the no-records and storage notices are hidden on purpose; the window shows what
                // the screen model shows.
                EXPECT_EQ(widget->isVisible(), label->shown())
                    << Localizations::code(dil).toStdString() << " " << name.toStdString();
                EXPECT_FALSE(widget->text().trimmed().isEmpty())
                    << Localizations::code(dil).toStdString() << " " << name.toStdString();
                // A label that keeps to one line (a title, a caption in a row) must fit, or its end is cut.
                if (widget->isVisible() && !widget->wordWrap()) {
                    EXPECT_GE(widget->width(), widget->sizeHint().width())
                        << Localizations::code(dil).toStdString() << " " << name.toStdString() << " is cut";
                }
            }
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                window.grab().save(shots + u"/"_s + Localizations::code(dil) + u"_"_s + panel + u".png"_s);
            }
        };

        // The results panel with rows of both reasons, and the busy panel counting, as a run leaves them.
        const DisplayedValues& gosterim = app.shared().gosterim;
        app.shared().domainsonuc = {
            {u"bilinmeyen-alan-adi.com"_s, gosterim.reason(EklenmemeSebebi::KayitYok)},
            {u" yakinda-bitiyor.net"_s, gosterim.reason(EklenmemeSebebi::SureYetersiz)}};
        app.shared().domainsonuc_listele_emri = 1;
        ui::Element& progress = app.element(u"islemdevam_ilerleme");
        progress.set_text(app.app().screen().controller().ilerleme_metni.arg(12).arg(40));
        progress.set_active(true);
        window.frame();

        for_each_panel(shown, check);
    }
}

} // namespace
