#include "rendered_app.h"
#include "shell/localizations.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The server's answers, as it renders them; today is 2025-03-14.
const QString kNoExpiry =
    u"Domain Name: ORNEK.DE\nRegistrar: DENIC eG Mitglied\nRegistrar IANA ID: \n"
    u"Domain Status: connect\nNot Published: expiry date\nNot Published: creation date"_s;
QString dated(const QString& name) {
    return u"Domain Name: %1\nRegistrar: Example Registrar, Inc.\nRegistrar IANA ID: 292\n"
           u"Creation Date: 2001-02-03T00:00:00Z\nRegistry Expiry Date: 2026-04-13T00:00:00Z"_s.arg(
               name.toUpper());
}

// The real window, offscreen, in every language: a name whose registry publishes no expiry, a name
// typed with "www.", and an international name each end as the right record, and what the panels add
// for them is shown whole. With VADE_PANEL_SHOTS set, each step is saved as a picture there.
class NamesFlow : public ::testing::TestWithParam<int> {
protected:
    NamesFlow() : shown({}, GetParam()), shots(qEnvironmentVariable("VADE_PANEL_SHOTS")) {}
    void settle() {
        for (int i = 0; i < 2; ++i)
            shown.window->frame();
        QCoreApplication::processEvents();
    }
    // The button of this name, inside `panel` when another panel has one of the same name.
    void click(QStringView button, QStringView panel = {}) {
        ui::Element* e = panel.isEmpty() ? &app.element(button) : app.element(panel).find(button);
        ASSERT_NE(e, nullptr) << button.toString().toStdString();
        auto* b = qobject_cast<QAbstractButton*>(shown.window->renderer().widget_of(*e));
        ASSERT_NE(b, nullptr) << button.toString().toStdString();
        ASSERT_TRUE(b->isVisible()) << button.toString().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    void look_up(const QString& typed, const QString& answer) {
        app.element(u"domain").set_text(typed);
        click(u"domainsorgula_buton");
        app.clock.advance_ms(100);
        settle();
        ASSERT_TRUE(app.http.answer_next(answer));
        settle();
        ASSERT_TRUE(app.shown(u"domain_eklepaneli")) << typed.toStdString();
    }
    // A label the window shows, whole: wrapped, or as wide as its text.
    void shows_whole(QStringView name) {
        auto* label = shown.widget<QLabel>(name);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible()) << name.toString().toStdString();
        EXPECT_FALSE(label->text().trimmed().isEmpty()) << name.toString().toStdString();
        if (!label->wordWrap()) {
            EXPECT_GE(label->width(), label->sizeHint().width())
                << name.toString().toStdString() << " is cut";
        }
    }
    void shot(const QString& step) {
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        shown.window->grab().save(shots + u"/names-"_s + Localizations::code(GetParam()) + u"-"_s + step +
                                  u".png"_s);
    }

    RenderedApp shown;
    AppDriver& app = shown.app;
    QString shots;
};

TEST_P(NamesFlow, ThreeKindsOfNameEachEndAsTheRightRecord) {
    click(u"secim_paneligoster");
    click(u"secimpaneli_domainbuton");
    look_up(u"ornek.de"_s, kNoExpiry);
    shows_whole(u"dep_tarihsiz");
    shot(u"undated"_s);
    click(u"dep_bitistarihi_takvimi_ac");
    app.date_picker.confirm(2025, 8, 30);
    settle();
    shot(u"undated-picked"_s);
    click(u"domain_kaydet_buton");
    click(u"uyaripaneli_kapat");

    look_up(u"https://www.example.co.uk/"_s, dated(u"example.co.uk"_s));
    EXPECT_EQ(shown.widget<QLabel>(u"dep_domain")->text(), u"example.co.uk"_s);
    EXPECT_FALSE(app.shown(u"dep_tarihsiz_paneli"));
    shot(u"registrable"_s);
    click(u"domain_kaydet_buton");
    click(u"uyaripaneli_kapat");

    look_up(u"пример.рф"_s, dated(u"xn--e1afmkfd.xn--p1ai"_s));
    EXPECT_EQ(shown.widget<QLabel>(u"dep_domain")->text(), u"пример.рф"_s);
    click(u"domain_kaydet_buton");
    click(u"uyaripaneli_kapat");
    click(u"domainsorgula_beri_buton", u"domainsorgulapaneli");
    settle();
    shot(u"list"_s);

    const auto records = app.stored();
    ASSERT_EQ(records.size(), 3u);
    QStringList names;
    for (const hizmetTablosu& r : records)
        names.append(r.domain + u" "_s + r.bittarih);
    EXPECT_EQ(names, (QStringList{u"ornek.de 2025-09-30"_s, u"example.co.uk 2026-04-13"_s,
                                  u"xn--e1afmkfd.xn--p1ai 2026-04-13"_s}));
    const auto states = app.context().db.yenileme_oku();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(std::vector<bool>({states[0].elle, states[1].elle, states[2].elle}),
              std::vector<bool>({true, false, false}));

    // The international name's detail panel gives its A-label too.
    app.shared().secilenhizmetID = records[2].ID;
    app.shared().domaintiklandi = 1;
    settle();
    EXPECT_EQ(shown.widget<QLabel>(u"dgp_domain")->text(), u"пример.рф"_s);
    shows_whole(u"dtp_t16");
    shows_whole(u"dgp_ascii");
    shot(u"detail"_s);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, NamesFlow, ::testing::Range(0, Localizations::kLanguageCount),
                         [](const auto& p) { return Localizations::code(p.param).toStdString(); });

} // namespace
