#include "app_driver.h"
#include "shell/localizations.h"
#include "shell/watch_lines.h"
#include "storage/veritabani.h"
#include "tracking/reminder_plan.h"
#include "watch/notice_wording.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kGerman = 4;

class NoticeWording : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::copy(test_assets_folder() + u"/manager.db"_s, dir.filePath(u"manager.db"_s)));
        QFile::setPermissions(dir.filePath(u"manager.db"_s),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Opens the file as the app does, which brings its tables up to date.
    veritabani& db() {
        if (!db_)
            db_.emplace(folder, log, std::function<void()>{});
        return *db_;
    }
    std::optional<watch::Notice> words(std::int32_t id) {
        const watch::NoticeIndex index = watch::NoticeIndex::read(folder, {id});
        return index.words(id, line, gosterim);
    }

    QTemporaryDir dir;
    const QString folder = dir.path(); // the connection keeps the name
    RecordingLog log;
    Localizations texts{test_assets_folder() + u"/lang"_s, log};
    std::function<QString(int)> line = [this](int n) { return texts.language(kGerman, n); };
    DisplayedValues gosterim{kGerman, line};

private:
    std::optional<veritabani> db_;
};

// A certificate reminder says its record's name as shown and the body of its slot; a change notice
// says its change. Anything else, or a notice whose record or change is gone, is left to its stored words.
TEST_F(NoticeWording, EachNoticeIsWordedFromWhatItRefersTo) {
    ASSERT_TRUE(db().inserthizmet(1, u"xn--rnek-4qa.com.tr"_s, u"R"_s, u"2020-01-01"_s, u"2026-01-01"_s, 300,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(db().inserthizmet(2, u"sunucu"_s, u"R"_s, u"2020-01-01"_s, u"2026-01-01"_s, 300, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0));
    int domain = 0, hosting = 0;
    for (const hizmetTablosu& r : db().hizmetler())
        (r.hizmettur == 1 ? domain : hosting) = r.ID;
    const GecmisKaydi change{0,         domain,   u"xn--rnek-4qa.com.tr"_s, 1'700'000'000, u"registrar"_s,
                             u"Eski"_s, u"Yeni"_s};
    const std::optional<qint64> kimlik = db().gecmis_yaz(change);
    ASSERT_TRUE(kimlik);
    GecmisKaydi written = change;
    written.kimlik = *kimlik;

    const struct {
        const char* what;
        std::optional<std::int32_t> id;
        std::optional<watch::Notice> expected;
    } cases[] = {
        {"slot 1", reminders::sertifika_kimligi(domain, 1),
         watch::Notice{u"örnek.com.tr"_s + line(watch_lines::kReminderTitle),
                       line(watch_lines::kReminderBodies)}},
        {"slot 4", reminders::sertifika_kimligi(domain, 4),
         watch::Notice{u"örnek.com.tr"_s + line(watch_lines::kReminderTitle),
                       line(watch_lines::kReminderBodies + 3)}},
        {"a hosting record's", reminders::sertifika_kimligi(hosting, 1), std::nullopt},
        {"a record gone", reminders::sertifika_kimligi(domain + 10, 1), std::nullopt},
        {"the change", watch::notice_id(*kimlik), watch::change_notice(written, line, gosterim)},
        {"a change gone", watch::notice_id(*kimlik + 1), std::nullopt},
        {"a record's own reminder", reminders::kimlik(domain, QTime(10, 0), 1), std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.id) << c.what;
        const auto got = words(*c.id);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(got->title, c.expected->title) << c.what;
            EXPECT_EQ(got->text, c.expected->text) << c.what;
        }
    }
    EXPECT_TRUE(watch::change_notice(written, line, gosterim).text.contains(u"Eski"_s));
}

// Once the row numbers have gone round the notice identifiers, an identifier is the newest change's:
// that one took the notice over on screen.
TEST_F(NoticeWording, AnIdentifierTakenAgainSaysTheNewestChange) {
    db().gecmis_oku(1, u"old.com"_s, 1); // the history's table is made by the first use
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath(u"manager.db"_s)).constData(), &raw), SQLITE_OK);
    const QByteArray sql =
        u"INSERT INTO gecmis(kimlik, ID, domain, zaman, tur, eski, yeni) VALUES "
        u"(5, 1, 'old.com', 1, 'registrar', 'A', 'B'), (%1, 2, 'new.com', 2, 'registrar', 'C', 'D')"_s
            .arg(5 + watch::kNoticeIds)
            .toUtf8();
    EXPECT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw);
    sqlite3_close(raw);
    ASSERT_EQ(watch::notice_id(5), watch::notice_id(5 + watch::kNoticeIds));
    const auto got = words(watch::notice_id(5));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->title.startsWith(u"new.com"_s)) << got->title.toStdString();
}

// A folder with no records, or a file from before the history was kept, words nothing and fails not.
TEST_F(NoticeWording, NothingToReadWordsNothing) {
    const std::vector<std::int32_t> ids = {*reminders::sertifika_kimligi(1, 1), watch::notice_id(1)};
    for (const std::int32_t id : ids)
        EXPECT_FALSE(watch::NoticeIndex::read(folder, ids).words(id, line, gosterim)) << "template file";
    QTemporaryDir empty;
    for (const std::int32_t id : ids)
        EXPECT_FALSE(watch::NoticeIndex::read(empty.path(), ids).words(id, line, gosterim)) << "no file";
}

} // namespace
