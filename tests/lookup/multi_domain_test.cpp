#include "app_driver.h"
#include "test_record.h"

#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14; the registry's text for a domain that expires `days` days from today.
QString whois(int days) {
    return u"Domain Name: X\r\n   Creation Date: 2001-02-03T04:00:00Z\r\n   Registry Expiry Date: "_s +
           QDate(2025, 3, 14).addDays(days).toString(Qt::ISODate) +
           u"T04:00:00Z\r\n   Registrar: Example Registrar, Inc.\r\n   Registrar IANA ID: 292\r\n"_s;
}

const QString kNoRecord = u"No registration data found"_s;
const QString kTooSoon = u"Expired, or 3 days or less left"_s;

class MultiDomain : public ::testing::Test {
protected:
    MultiDomain() { app.seed_language(1); }
    void open_panel() {
        app.start();
        app.frames(2);
        app.press(u"secim_paneligoster");
        app.press(u"secimpaneli_domainbuton");
        app.press(u"coklu_domain_ekle_buton");
        app.http.requests.clear();
    }
    menuhareket& controller() { return app.app().screen().controller(); }

    // Answers the waiting requests whose name (as sent) has an answer in `answers`, oldest first.
    void answer(const std::map<QString, QString>& answers) {
        for (auto it = app.http.pending.begin(); it != app.http.pending.end();) {
            const auto found = answers.find(it->request.form.at(1).second);
            if (found == answers.end()) {
                ++it;
                continue;
            }
            auto done = std::move(it->done);
            it = app.http.pending.erase(it);
            done(found->second);
        }
    }
    // Moves the clock in steps of 10 ms for `ms`, with a frame after each, answering what `answers`
    // knows as soon as it is asked.
    void run_for(qint64 ms, const std::map<QString, QString>& answers = {}) {
        for (qint64 t = 0; t < ms; t += 10) {
            app.clock.advance_ms(10);
            app.frames(1);
            answer(answers);
            app.frames(1);
        }
    }
    // Pastes `list`, presses save and runs until the run has had time to end.
    void run_list(const QString& list, const std::map<QString, QString>& answers, qint64 ms = 0) {
        app.element(u"cokluliste").set_text(list);
        app.press(u"coklu_domain_kaydet_buton");
        run_for(ms ? ms : 100 + 300 * (list.count(u',') + 1), answers);
    }
    bool running() { return app.shown(u"islemdevamediyor_paneli"); }
    std::vector<hizmetTablosu> stored() { return app.stored(); }
    // The rows of the results list as "domain|sebep", in order, with their numbers checked.
    QStringList result_rows() {
        ui::Element& list = app.element(u"domainsonuclistesi");
        QStringList rows;
        for (int i = 0; i < list.row_count(); ++i) {
            ui::Element& row = list.row(i);
            EXPECT_EQ(AppDriver::row_text(row, u"sirano"), QString::number(i));
            rows.append(AppDriver::row_text(row, u"domain") + u"|"_s + AppDriver::row_text(row, u"sebep"));
        }
        return rows;
    }

    AppDriver app;
};

TEST_F(MultiDomain, ThePanelOpensEmptyWithItsTogglesAsTheyWereAndGoesBackToTheLookup) {
    app.start();
    app.frames(2);
    app.press(u"secim_paneligoster");
    app.press(u"secimpaneli_domainbuton");
    app.element(u"cokluliste").set_text(u"old.com"_s);
    app.element(u"toggle_ce_7gun").set_on(true);
    app.press(u"coklu_domain_ekle_buton");
    EXPECT_TRUE(app.shown(u"coklu_domain_eklepaneli"));
    EXPECT_FALSE(app.shown(u"domainsorgulapaneli"));
    EXPECT_TRUE(app.text(u"cokluliste").isEmpty());
    EXPECT_TRUE(app.element(u"toggle_ce_7gun").on());
    EXPECT_EQ(app.shared().gosterilenpanel, 5);

    app.press(u"ce_dep_geri_buton");
    EXPECT_TRUE(app.shown(u"domainsorgulapaneli"));
    EXPECT_FALSE(app.shown(u"coklu_domain_eklepaneli"));
    EXPECT_EQ(app.shared().gosterilenpanel, 2);
    app.press(u"coklu_domain_ekle_buton");
    app.press_back();
    app.frames(1);
    EXPECT_TRUE(app.shown(u"domainsorgulapaneli"));
    EXPECT_EQ(app.shared().gosterilenpanel, 2);
}

TEST_F(MultiDomain, AListOfOnlySeparatorsSendsNothing) {
    open_panel();
    for (const QString& list : {u""_s, u" \n\t\n"_s}) {
        run_list(list, {});
        EXPECT_TRUE(app.http.requests.empty());
        EXPECT_FALSE(running());
        EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), controller().uyari[13]);
        EXPECT_TRUE(app.shown(u"coklu_domain_eklepaneli")) << "the panel stays for a list";
        app.press(u"uyaripaneli_kapat");
    }
}

// The first request leaves 0.05 s after the save button, one more every 0.3 s, and the run ends 0.3 s
// after the last; each name goes out and is stored without the separators around it.
TEST_F(MultiDomain, NamesGoOutOneEveryThreeTenthsOfASecond) {
    open_panel();
    app.element(u"cokluliste").set_text(u"a.com,\n b.com;\n"_s);
    app.press(u"coklu_domain_kaydet_buton");
    EXPECT_TRUE(running());
    std::vector<qint64> sent_at;
    qint64 ended_at = -1;
    for (qint64 t = 10; t <= 1500 && ended_at < 0; t += 10) {
        app.clock.advance_ms(10);
        app.frames(1);
        while (sent_at.size() < app.http.requests.size())
            sent_at.push_back(t);
        answer({{u"a.com"_s, whois(60)}, {u"b.com"_s, whois(60)}});
        app.frames(1);
        if (!running())
            ended_at = t;
    }
    ASSERT_EQ(app.http.requests.size(), 2u);
    EXPECT_EQ(app.http.requests[0].form.at(1).second, u"a.com"_s);
    EXPECT_EQ(app.http.requests[1].form.at(1).second, u"b.com"_s);
    EXPECT_EQ(sent_at, (std::vector<qint64>{50, 350}));
    EXPECT_EQ(ended_at, 50 + 600) << "two names";

    const auto records = stored();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].domain, u"b.com"_s);
    EXPECT_EQ(records[1].register_, u"Example Registrar, Inc."_s);
    EXPECT_EQ(records[1].bastarih, u"2001-02-03"_s);
    EXPECT_EQ(records[1].bittarih, u"2025-05-13"_s);
    EXPECT_EQ(records[1].kalangunsayisi, 60);
    EXPECT_EQ(records[1].hizmettur, 1);
}

// A list pasted from a column, one name a line: every name is added, the alert says how many, an
// earlier run's rows go, and closing the alert lists the new records.
TEST_F(MultiDomain, WhenEveryNameIsAddedTheAlertSaysHowMany) {
    open_panel();
    run_list(u"gone.com"_s, {{u"gone.com"_s, u""_s}});
    ASSERT_EQ(result_rows().size(), 1);
    EXPECT_EQ(app.text(u"sonuc_eklenen"), u"0 added"_s);
    app.press(u"domainsonuclistele_paneli_tamam_buton");
    app.press(u"secim_paneligoster");
    app.press(u"secimpaneli_domainbuton");
    app.press(u"coklu_domain_ekle_buton");

    run_list(u"new.com\r\nother.net\r\nthird.org\r\n"_s,
             {{u"new.com"_s, whois(90)}, {u"other.net"_s, whois(170)}, {u"third.org"_s, whois(30)}}, 1200);
    EXPECT_FALSE(running());
    EXPECT_TRUE(app.shown(u"kullaniciuyaripaneli"));
    EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), u"3 added"_s);
    EXPECT_FALSE(app.shown(u"domainsonuclistele_paneli"));
    EXPECT_FALSE(app.shown(u"coklu_domain_eklepaneli"));
    EXPECT_TRUE(app.shown(u"temelpanel"));
    EXPECT_EQ(app.shared().gosterilenpanel, 0);
    EXPECT_TRUE(result_rows().isEmpty()) << "the rows of the earlier run are gone";
    EXPECT_EQ(stored().size(), 3u);

    const int rows_before = app.row_count();
    app.press(u"uyaripaneli_kapat");
    app.frames(1);
    EXPECT_EQ(app.row_count(), rows_before + 3) << "closing the alert lists what was saved";
    EXPECT_EQ(app.shared().islemtipi, 0);
}

// A name given twice, or already stored in any case of its letters, is listed with its reason at
// once and never looked up; the others go on as usual.
TEST_F(MultiDomain, RepeatsAndStoredNamesAreListedWithoutALookup) {
    app.seed(test_record(1, u"Known.com"_s, u"2025-09-01"_s));
    open_panel();
    run_list(u"new.com, known.com; NEW.com\nnew.com"_s, {{u"new.com"_s, whois(90)}}, 1000);
    ASSERT_EQ(app.http.requests.size(), 1u);
    EXPECT_EQ(app.http.requests[0].form.at(1).second, u"new.com"_s);
    EXPECT_EQ(result_rows(),
              (QStringList{u"known.com|Already in your list"_s, u"NEW.com|Given more than once in the list"_s,
                           u"new.com|Given more than once in the list"_s}));
    EXPECT_EQ(app.text(u"sonuc_eklenen"), u"1 added"_s);
    EXPECT_TRUE(app.shown(u"sonuc_eklenen"));
    EXPECT_EQ(stored().size(), 2u);
}

// A name stored while its answer was on the way is refused by the save and listed as stored.
TEST_F(MultiDomain, ANameStoredDuringTheRunIsListedAsStored) {
    open_panel();
    app.element(u"cokluliste").set_text(u"race.com"_s);
    app.press(u"coklu_domain_kaydet_buton");
    run_for(100);
    ASSERT_EQ(app.http.pending.size(), 1u);
    app.seed(test_record(1, u"race.com"_s, u"2025-09-01"_s));
    run_for(600, {{u"race.com"_s, whois(90)}});
    EXPECT_FALSE(running());
    EXPECT_EQ(result_rows(), QStringList{u"race.com|Already in your list"_s});
    EXPECT_EQ(app.text(u"sonuc_eklenen"), u"0 added"_s);
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(MultiDomain, OnlyShortPiecesSendNothingAndEndWithNoneAdded) {
    open_panel();
    for (const QString& list : {u",,"_s, u"ab,c"_s, u"ab, x, "_s}) {
        run_list(list, {});
        EXPECT_TRUE(app.http.requests.empty()) << list.toStdString();
        EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), u"0 added"_s) << list.toStdString();
        EXPECT_FALSE(app.shown(u"islemdevam_ilerleme")) << "no names to count";
        app.press(u"uyaripaneli_kapat");
        app.press(u"secim_paneligoster");
        app.press(u"secimpaneli_domainbuton");
        app.press(u"coklu_domain_ekle_buton");
    }
}

// Answers come back in another order than the list's: the results keep the order of arrival.
TEST_F(MultiDomain, NamesThatCannotBeSavedAreListedInTheOrderTheirAnswersCame) {
    open_panel();
    app.element(u"cokluliste").set_text(u"nope.com, broken.com,soon.org,err.net,fine.com"_s);
    app.press(u"coklu_domain_kaydet_buton");
    run_for(1000);
    answer({{u"soon.org"_s, whois(3)}});
    app.frames(1);
    answer({{u"broken.com"_s, u"Registry Expiry Date: 2025-0"_s}});
    app.frames(1);
    run_for(1000, {{u"nope.com"_s, u""_s}, {u"err.net"_s, u"hata"_s}, {u"fine.com"_s, whois(4)}});
    ASSERT_FALSE(running());
    EXPECT_TRUE(app.shown(u"domainsonuclistele_paneli"));
    EXPECT_FALSE(app.shown(u"kullaniciuyaripaneli"));
    EXPECT_EQ(app.shared().gosterilenpanel, 13);
    EXPECT_EQ(result_rows(), (QStringList{u"soon.org|"_s + kTooSoon, u"broken.com|"_s + kNoRecord,
                                          u"nope.com|"_s + kNoRecord, u"err.net|"_s + kNoRecord}));
    EXPECT_EQ(app.text(u"sonuc_eklenen"), u"1 added"_s);
    const auto records = stored();
    ASSERT_EQ(records.size(), 1u) << "fine.com with 4 days is saved";
    EXPECT_EQ(records[0].domain, u"fine.com"_s);

    app.press_back();
    app.frames(1);
    EXPECT_TRUE(app.shown(u"domainsonuclistele_paneli")) << "the back key leaves the results alone";
    const int rows_before = app.row_count();
    app.press(u"domainsonuclistele_paneli_tamam_buton");
    app.frames(1);
    EXPECT_FALSE(app.shown(u"domainsonuclistele_paneli"));
    EXPECT_EQ(app.shared().gosterilenpanel, 0);
    EXPECT_EQ(app.row_count(), rows_before + 1) << "the saved domain appears once the results are confirmed";
}

// The summary waits for the last answer, so a name answered late is still saved or listed; the busy
// panel counts the names checked meanwhile.
TEST_F(MultiDomain, TheSummaryWaitsForTheAnswersStillOutstanding) {
    const struct {
        QString early, late, late_answer;
        bool listed;
    } cases[] = {
        {u"early1.com"_s, u"late1.com"_s, whois(50), false},
        {u"early2.com"_s, u"late2.com"_s, u""_s, true},
    };
    open_panel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.late.toStdString());
        const std::size_t records_before = stored().size();
        app.element(u"cokluliste").set_text(c.early + u","_s + c.late);
        app.press(u"coklu_domain_kaydet_buton");
        run_for(60);
        EXPECT_EQ(app.text(u"islemdevam_ilerleme"), u"0 / 2 checked"_s);
        EXPECT_TRUE(app.shown(u"islemdevam_ilerleme"));
        run_for(5000, {{c.early, whois(40)}});
        EXPECT_TRUE(running()) << "the run waits for the late answer";
        EXPECT_EQ(app.text(u"islemdevam_ilerleme"), u"1 / 2 checked"_s);
        EXPECT_FALSE(app.shown(u"kullaniciuyaripaneli"));
        EXPECT_FALSE(app.shown(u"domainsonuclistele_paneli"));
        EXPECT_EQ(stored().size(), records_before + 1);

        answer({{c.late, c.late_answer}});
        app.frames(2);
        EXPECT_FALSE(running());
        EXPECT_FALSE(app.shown(u"islemdevam_ilerleme"));
        EXPECT_EQ(stored().size(), records_before + (c.listed ? 1 : 2));
        if (c.listed) {
            EXPECT_EQ(result_rows(), QStringList{c.late + u"|"_s + kNoRecord});
            app.press(u"domainsonuclistele_paneli_tamam_buton");
        } else {
            EXPECT_EQ(app.text(u"kullaniciuyaripaneli_mesaj"), u"2 added"_s);
            app.press(u"uyaripaneli_kapat");
        }
        app.press(u"secim_paneligoster");
        app.press(u"secimpaneli_domainbuton");
        app.press(u"coklu_domain_ekle_buton");
    }
}

// A name with few days left drops the reminders it is too close for, for itself only: the names after
// it get what the toggles said when the run started, and the toggles stay as the user set them.
TEST_F(MultiDomain, EachNameTakesTheRemindersAsTheToggleStoodAtTheStart) {
    open_panel();
    for (QStringView toggle : {u"toggle_ce_3gun", u"toggle_ce_7gun", u"toggle_ce_15gun", u"toggle_ce_30gun"})
        app.element(toggle).set_on(true);
    run_list(u"soon.com, later.com"_s, {{u"soon.com"_s, whois(10)}, {u"later.com"_s, whois(60)}});
    const auto records = stored();
    ASSERT_EQ(records.size(), 2u);
    const auto slots = [](const hizmetTablosu& r) {
        return std::vector<int>{r.notification1Var, r.notification2Var, r.notification3Var,
                                r.notification4Var};
    };
    EXPECT_EQ(slots(records[0]), (std::vector<int>{1, 1, 0, 0})) << "10 days: 3 and 7 days before";
    EXPECT_EQ(slots(records[1]), (std::vector<int>{1, 1, 1, 1})) << "60 days: all four";
    EXPECT_NE(records[1].notification4ID, 0);
    EXPECT_EQ(app.notifications.pending.size(), 6u);
    for (const auto& [id, notification] : app.notifications.pending)
        EXPECT_TRUE(notification.title.startsWith(u"soon.com"_s) ||
                    notification.title.startsWith(u"later.com"_s))
            << "the title is the name as split";
    EXPECT_TRUE(app.element(u"toggle_ce_15gun").on());
    EXPECT_TRUE(app.element(u"toggle_ce_30gun").on());
}

// The lookup panel's input shares its name with a child of every list row; the lookup reads its own.
TEST_F(MultiDomain, TheSingleLookupReadsItsOwnInputWhileResultRowsAreShown) {
    open_panel();
    run_list(u"nope.com"_s, {{u"nope.com"_s, u""_s}});
    ASSERT_EQ(result_rows(), QStringList{u"nope.com|"_s + kNoRecord});
    app.press(u"domainsonuclistele_paneli_tamam_buton");
    app.press(u"secim_paneligoster");
    app.press(u"secimpaneli_domainbuton");

    ui::Element* input = app.element(u"domainsorgulapaneli").find(u"domain");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(&controller().domain, input);
    input->set_text(u"typed.com"_s);
    app.press(u"domainsorgula_buton");
    run_for(200, {{u"typed.com"_s, whois(30)}});
    EXPECT_EQ(app.http.requests.back().form.at(1).second, u"typed.com"_s);
    EXPECT_EQ(app.text(u"dep_domain"), u"typed.com"_s);
    EXPECT_TRUE(input->text().isEmpty());
    EXPECT_EQ(AppDriver::row_text(app.element(u"domainsonuclistesi").row(0), u"domain"), u"nope.com"_s)
        << "the row keeps its name";
}

} // namespace

namespace {

// A run left by the back key and replaced by a new one: the first sends nothing more and its late
// answers neither save their names nor count in the second, which ends on its own names.
TEST_F(MultiDomain, ARunReplacedByAnotherSendsAndSavesNothingMore) {
    open_panel();
    run_list(u"a.com,b.com,c.com"_s, {}, 150);
    ASSERT_EQ(app.http.requests.size(), 1u) << "one name sent so far";
    app.press_back();
    app.frames(1);
    app.press(u"coklu_domain_ekle_buton");
    run_list(u"new.com"_s, {{u"new.com"_s, whois(60)}}, 50);
    answer({{u"a.com"_s, whois(60)}});
    run_for(1500, {{u"b.com"_s, whois(60)}, {u"c.com"_s, whois(60)}});
    QStringList sent;
    for (const auto& r : app.http.requests)
        sent.append(r.form.at(1).second);
    EXPECT_EQ(sent, (QStringList{u"a.com"_s, u"new.com"_s}));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].domain, u"new.com"_s);
    EXPECT_FALSE(running());
}

} // namespace
