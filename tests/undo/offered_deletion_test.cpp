#include "app_driver.h"
#include "test_record.h"

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

QString listed(const QString& domain, const QString& uzanti) {
    return uR"([{"id":7,"domain":"%1","uzanti":"%2","kategori":"3","fiyat":"20","iletisim":"c","neden":"0"}])"_s
        .arg(domain, uzanti);
}

// A domain on the market, deleted from its detail panel with the server's answers scripted.
struct OfferedDeletion {
    // `before_delete` runs once the app is up, just before the delete button is pressed.
    explicit OfferedDeletion(const QString& withdrawal, const QString& list_after = u"0"_s,
                             const std::function<void(AppDriver&)>& before_delete = {}) {
        app.seed_language(1);
        app.seed(test_record(1, u"kept.net"_s, u"2025-09-01"_s));
        // Offered after the list was read: the panel's copy does not know it, the stored record does.
        id = app.seed(test_record(1, u"site.co.uk"_s, u"2025-09-01"_s));
        app.http.answer_always(u"liste_oku"_s, u"0"_s);
        app.start();
        app.frames(2);
        app.context().db.updatesatisdurum(id, 1);
        app.http.answer_always(u"domain_sil"_s, withdrawal);
        app.http.answer_always(u"liste_oku"_s, list_after);
        for (ui::Element* row : app.rows())
            if (AppDriver::row_text(*row, u"domain") == u"site.co.uk")
                row->click();
        app.frames(1);
        if (before_delete)
            before_delete(app);
        app.press(u"hizmet_sil_buton");
        app.frames(4); // the offer read, its withdrawal, and the list read after a "0"
    }
    std::vector<platform::HttpRequest> withdrawals() {
        std::vector<platform::HttpRequest> found;
        for (const auto& r : app.http.requests)
            if (r.form[0].second == u"domain_sil")
                found.push_back(r);
        return found;
    }
    bool stored() {
        for (const hizmetTablosu& r : app.stored())
            if (r.ID == id)
                return true;
        return false;
    }
    AppDriver app;
    int id = 0;
};

// The server's answer to the withdrawal, and its market list when the app asks after "0".
struct Answers {
    const char* what;
    QString withdrawal;
    QString list_after;
};

// The offer goes first, with the owner key; a market that no longer lists it lets the delete go on.
TEST(OfferedDeletion, TheOfferIsWithdrawnBeforeTheRecordIsDeleted) {
    const Answers cases[] = {
        {"withdrawn", u"1"_s, u"0"_s},
        {"the market holds no such offer", u"0"_s, u"0"_s},
    };
    for (const Answers& c : cases) {
        OfferedDeletion t(c.withdrawal, c.list_after);
        const auto sent = t.withdrawals();
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].form[1].second, u"site"_s);
        EXPECT_EQ(sent[0].form[2].second, u"co.uk"_s);
        EXPECT_EQ(sent[0].form[4].first, u"anahtar"_s);
        EXPECT_FALSE(sent[0].form[4].second.isEmpty());
        EXPECT_FALSE(t.stored()) << c.what;
        EXPECT_TRUE(t.app.shown(u"silme_geri_al_paneli")) << c.what;
        EXPECT_FALSE(t.app.shown(u"silme_secim_paneli")) << c.what;
        EXPECT_FALSE(t.app.shown(u"islemdevamediyor_paneli")) << c.what;

        // The offer is gone from the market, so the record comes back as not offered.
        t.app.press(u"silme_geri_al_buton");
        t.app.frames(1);
        EXPECT_EQ(t.app.stored(t.id).satisdurumu, 0) << c.what;
    }
}

// A withdrawal that fails leaves the choice to the user: keep the record as it was, or delete it and
// leave the offer, whose sale state an undo then brings back.
TEST(OfferedDeletion, AFailedWithdrawalAsksWhetherToKeepTheRecord) {
    const Answers cases[] = {
        {"no connection", u""_s, u"0"_s},
        {"server error", u"hata"_s, u"0"_s},
        {"another installation's offer", u"0"_s, listed(u"SITE"_s, u"co.uk"_s)},
        {"refused, and no list", u"0"_s, u""_s},
    };
    for (const Answers& c : cases) {
        for (const bool keep : {true, false}) {
            OfferedDeletion t(c.withdrawal, c.list_after);
            ASSERT_TRUE(t.app.shown(u"silme_secim_paneli")) << c.what;
            EXPECT_TRUE(t.stored()) << c.what << ": nothing is deleted before the user chooses";
            EXPECT_FALSE(t.app.shown(u"islemdevamediyor_paneli")) << c.what;
            EXPECT_TRUE(t.app.notifications.cancelled.empty());

            t.app.press(keep ? u"silme_kaydi_tut_buton" : u"silme_teklifi_birak_buton");
            t.app.frames(1);
            EXPECT_FALSE(t.app.shown(u"silme_secim_paneli"));
            EXPECT_EQ(t.stored(), keep) << c.what;
            EXPECT_EQ(t.app.shown(u"silme_geri_al_paneli"), !keep) << c.what;
            if (keep) {
                EXPECT_EQ(t.app.stored(t.id).satisdurumu, 1) << c.what;
                EXPECT_TRUE(t.app.shown(u"domaindetaypaneli")) << c.what;
                continue;
            }
            t.app.press(u"silme_geri_al_buton");
            t.app.frames(1);
            EXPECT_EQ(t.app.stored(t.id).satisdurumu, 1) << c.what << ": the offer still stands";
        }
    }
}

} // namespace

namespace {

// The delete withdrew the offer; its undo places the same offer again, and the record is marked
// offered only once the market has taken it.
TEST(OfferedDeletion, UndoPlacesTheWithdrawnOfferAgain) {
    for (const bool accepted : {true, false}) {
        OfferedDeletion t(u"1"_s, listed(u"site"_s, u"co.uk"_s));
        ASSERT_FALSE(t.stored());
        t.app.http.answer_always(u"domain_kaydet"_s, accepted ? u"1"_s : u"hata"_s);
        t.app.press(u"silme_geri_al_buton");
        t.app.frames(2);
        std::vector<platform::HttpRequest> offers;
        for (const auto& r : t.app.http.requests)
            if (r.form[0].second == u"domain_kaydet")
                offers.push_back(r);
        ASSERT_EQ(offers.size(), 1u);
        const auto& form = offers[0].form;
        EXPECT_EQ(form[1].second, u"site"_s);
        EXPECT_EQ(form[2].second, u"co.uk"_s);
        EXPECT_EQ(form[3].second, u"3"_s) << "its category";
        EXPECT_EQ(form[4].second, u"20"_s) << "its price";
        EXPECT_EQ(form[5].second, u"c"_s) << "its contact";
        EXPECT_EQ(t.app.stored(t.id).satisdurumu, accepted ? 1 : 0) << accepted;
        const menuhareket& c = t.app.app().screen().controller();
        EXPECT_EQ(t.app.shown(u"kullaniciuyaripaneli"), !accepted);
        if (!accepted) {
            EXPECT_EQ(t.app.text(u"kullaniciuyaripaneli_mesaj"),
                      c.geri_alma_metinleri[undo_lines::kOfferNotRestored - undo_lines::kFirst]);
        }
    }
}

} // namespace

namespace {

// The offer is withdrawn, then the database refuses the delete: the record stays, and no longer says
// it is on the market.
TEST(OfferedDeletion, ARecordTheDatabaseKeepsNoLongerSaysItIsOffered) {
    OfferedDeletion t(u"1"_s, u"0"_s, [](AppDriver& app) {
        ASSERT_EQ(sqlite3_exec(app.context().db.startDB(),
                               "CREATE TRIGGER kalsin BEFORE DELETE ON hizmetler BEGIN SELECT RAISE(ABORT, "
                               "'kept'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    });
    ASSERT_EQ(t.withdrawals().size(), 1u);
    EXPECT_TRUE(t.stored());
    EXPECT_EQ(t.app.stored(t.id).satisdurumu, 0);
    EXPECT_FALSE(t.app.shown(u"silme_geri_al_paneli"));
    EXPECT_TRUE(t.app.log.has_error(u"kept"_s));
}

} // namespace
