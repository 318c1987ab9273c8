#include "storage/veritabani.h"

#include "storage/change_counter.h"
#include "storage/db_error.h"
#include "storage/migration.h"
#include "storage/shared_texts.h"
#include "storage/statement.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <unordered_map>

namespace {

const char* const kAyarOku = "SELECT * FROM ayar";
const char* const kUpdateAyar = "UPDATE ayar SET dil = ?1";
// Letter case makes no other domain (ASCII only, as SQLite's lower() folds).
const char* const kDomainKayitKontrol = "SELECT 1 FROM hizmetler WHERE lower(domain) = lower(?1) LIMIT 1";
// In the order of their IDs, as a scan of the table gives them: the records as last read are found by ID.
const char* const kHizmetOku = "SELECT * FROM hizmetler ORDER BY ID";
const char* const kHizmetSayfasi = "SELECT * FROM hizmetler WHERE ID > ?1 ORDER BY ID LIMIT ?2";
const char* const kKimlikOku =
    "SELECT ID, notification1Var, notification1ID, notification2Var, notification2ID, "
    "notification3Var, notification3ID, notification4Var, notification4ID "
    "FROM hizmetler ORDER BY ID";
const char* const kDataVersion = "PRAGMA data_version";
const char* const kHizmetSayisi = "SELECT COUNT(*) FROM hizmetler WHERE kalangunsayisi = ?1";
const char* const kHizmetSayisiHepsi = "SELECT COUNT(*) FROM hizmetler";
const char* const kSonEklenen = "SELECT last_insert_rowid()";
const char* const kUpdateKalanGun = "UPDATE hizmetler SET kalangunsayisi = ?1 WHERE ID = ?2";
const char* const kInsert =
    "INSERT INTO hizmetler (hizmettur, domain, register, bastarih, bittarih, kalangunsayisi, "
    "notification1ID, "
    "notification1Var, notification2ID, notification2Var, notification3ID, notification3Var, "
    "notification4ID, "
    "notification4Var, satisdurum) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)";
const char* const kUpdateDomain =
    "UPDATE hizmetler SET register = ?2, bastarih = ?3, bittarih = ?4, kalangunsayisi = ?5, notification1Var "
    "= ?6, "
    "notification2Var = ?7, notification3Var = ?8, notification4Var = ?9 WHERE ID = ?1";
const char* const kUpdateHosting =
    "UPDATE hizmetler SET domain = ?10, register = ?2, bastarih = ?3, bittarih = ?4, kalangunsayisi = ?5, "
    "notification1Var = ?6, notification2Var = ?7, notification3Var = ?8, notification4Var = ?9 WHERE ID = "
    "?1";
const char* const kUpdateSatis = "UPDATE hizmetler SET satisdurum = ?2 WHERE ID = ?1";
const char* const kUpdateNot1 = "UPDATE hizmetler SET notification1ID = ?2 WHERE ID = ?1";
const char* const kUpdateNot2 = "UPDATE hizmetler SET notification2ID = ?2 WHERE ID = ?1";
const char* const kUpdateNot3 = "UPDATE hizmetler SET notification3ID = ?2 WHERE ID = ?1";
const char* const kUpdateNot4 = "UPDATE hizmetler SET notification4ID = ?2 WHERE ID = ?1";
const char* const kUpdateNotAll = "UPDATE hizmetler SET notification1ID = ?2, notification2ID = ?3, "
                                  "notification3ID = ?4, notification4ID = ?5 WHERE ID = ?1";
const char* const kDelete = "DELETE FROM hizmetler WHERE ID = ?1";
const char* const kRestoreStamp = "SELECT kimlik FROM geri_yukleme LIMIT 1";
const char* const kStillStored = "SELECT 1 FROM hizmetler WHERE ID = ?1 AND domain = ?2 AND bittarih = ?3";
// Every column, the ID included: an undone delete brings the row back under its own ID.
const char* const kRestore =
    "INSERT INTO hizmetler (ID, hizmettur, domain, register, bastarih, bittarih, kalangunsayisi, "
    "notification1ID, notification1Var, notification2ID, notification2Var, notification3ID, "
    "notification3Var, notification4ID, notification4Var, satisdurum) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
    "?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";
const char* const kYenilemeOku =
    "SELECT ID, elle, dogrulandi, denendi, onceki_bittarih, birakildi, durumlar, "
    "silinme, kayitci, isimsunuculari, dnssec, kayit_bitis FROM yenileme";
const char* const kYenilemeYaz =
    "INSERT OR REPLACE INTO yenileme (ID, elle, dogrulandi, denendi, onceki_bittarih, birakildi, durumlar, "
    "silinme, kayitci, isimsunuculari, dnssec, kayit_bitis) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
    "?10, ?11, ?12)";

const char* const kGecmisYaz =
    "INSERT INTO gecmis (ID, domain, zaman, tur, eski, yeni) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
const char* const kGecmisOku =
    "SELECT kimlik, ID, domain, zaman, tur, eski, yeni FROM gecmis WHERE ID = ?1 AND "
    "domain = ?2 ORDER BY zaman DESC, kimlik DESC LIMIT ?3";

const char* const kSertifikaOku = "SELECT ID, domain, host, port, ek, denendi, sonuc, sunan, bitis, veren, "
                                  "adlar, guvenilir, ad_uyuyor FROM "
                                  "sertifikalar ORDER BY ID, ek, host, port";
const char* const kSertifikaYaz =
    "INSERT OR REPLACE INTO sertifikalar (ID, domain, host, port, ek, denendi, sonuc, sunan, bitis, veren, "
    "adlar, "
    "guvenilir, ad_uyuyor) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";
const char* const kSertifikaSil =
    "DELETE FROM sertifikalar WHERE ID = ?1 AND domain = ?2 AND host = ?3 AND port = ?4";
const char* const kSertifikaAnahtariOku = "SELECT ID, domain, acik FROM sertifika_hatirlatma";
const char* const kSertifikaAnahtariYaz =
    "INSERT OR REPLACE INTO sertifika_hatirlatma (ID, domain, acik) VALUES (?1, ?2, ?3)";

QString message(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

// One row of `SELECT * FROM hizmetler`; texts that repeat from row to row are shared.
void read_record(const Statement& s, hizmetTablosu& r, SharedTexts& repeated) {
    r.ID = s.column_int(0);
    r.hizmettur = s.column_int(1);
    r.domain = s.column_text(2);
    r.register_ = repeated.get(s.column_utf8(3));
    r.bastarih = repeated.get(s.column_utf8(4));
    r.bittarih = repeated.get(s.column_utf8(5));
    r.kalangunsayisi = s.column_int(6);
    r.notification1ID = s.column_int(7);
    r.notification1Var = s.column_int(8);
    r.notification2ID = s.column_int(9);
    r.notification2Var = s.column_int(10);
    r.notification3ID = s.column_int(11);
    r.notification3Var = s.column_int(12);
    r.notification4ID = s.column_int(13);
    r.notification4Var = s.column_int(14);
    r.satisdurumu = s.column_int(15);
}

} // namespace

// Statements prepared once per connection, keyed by their text; and the records as last read, which
// answer the next read as long as nothing has written the table since, here or in another process
// (an evaluation reads every record, and a large portfolio takes long to read).
struct veritabani::Cache {
    std::map<const char*, std::unique_ptr<Statement>> statements;

    bool records_valid = false;
    // By ID. Shared with the lists made of them, which never see them change: they are written in
    // place only while held here alone.
    std::shared_ptr<RecordList::Records> records = std::make_shared<RecordList::Records>();
    sqlite3_int64 changes_at_read = 0;      // sqlite3_total_changes64 when they were read
    int data_version_at_read = 0;           // PRAGMA data_version: commits of other connections
    std::optional<quint32> counter_at_read; // the file's change counter while they were read
    std::optional<quint32> days_handed_at;  // `counter_at_read` when the day writer's days came in
    std::uint64_t reads = 0;                // of `records` from the file

    int data_version_seen = -1; // when the restore stamp was last looked at
    std::optional<QString> restore_stamp;

    // A record to write in place; none when it is not held or a list shares the records.
    hizmetTablosu* record(int id) {
        if (records.use_count() > 1)
            return nullptr;
        auto at = std::lower_bound(records->begin(), records->end(), id,
                                   [](const hizmetTablosu& r, int key) { return r.ID < key; });
        return at != records->end() && at->ID == id ? &*at : nullptr;
    }
};

veritabani::veritabani(const QString& dosyayolu, platform::Log& log, std::function<void()> rebuild_screen)
    : dosyayolu_(dosyayolu), log_(log), rebuild_screen_(std::move(rebuild_screen)),
      cache_(std::make_unique<Cache>()) {}

veritabani::~veritabani() {
    closeDB();
}

sqlite3* veritabani::startDB() {
    if (dbConnection)
        return dbConnection;
    const QByteArray path = (dosyayolu_ + QStringLiteral("/manager.db")).toUtf8();
    sqlite3* db = nullptr;
    // Never SQLITE_OPEN_CREATE: the file is provisioned from the template, never made here. Only the app
    // thread uses the connection, so SQLite need not lock it on every call.
    const int rc =
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw DbError(error, rc & 0xFF);
    }
    sqlite3_busy_timeout(db, 2000);
    // Every evaluation reads the whole table: mapped pages spare a copy and a system call per page.
    sqlite3_exec(db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    // A file that cannot take the refresh's table still serves every record as before.
    if (const std::string failed = migrate(db); !failed.empty())
        log_.error(QStringLiteral("The refresh state could not be added to manager.db: ") +
                   QString::fromStdString(failed));
    dbConnection = db;
    return dbConnection;
}

bool veritabani::islem_acik() const {
    return dbConnection && sqlite3_get_autocommit(dbConnection) == 0;
}

void veritabani::closeDB() {
    cache_->statements.clear();
    cache_->records_valid = false;
    if (dbConnection) {
        sqlite3_close(dbConnection);
        dbConnection = nullptr;
    }
}

Statement& veritabani::prepared(const char* sql) {
    sqlite3* db = startDB();
    auto& slot = cache_->statements[sql];
    if (!slot) {
        try {
            slot = std::make_unique<Statement>(db, sql);
        } catch (...) {
            cache_->statements.erase(sql);
            throw;
        }
    }
    return *slot;
}

void veritabani::execute(const char* sql) {
    char* error = nullptr;
    if (const int rc = sqlite3_exec(startDB(), sql, nullptr, nullptr, &error); rc != SQLITE_OK) {
        const std::string text = error ? error : "unknown error";
        sqlite3_free(error);
        throw DbError(text, rc & 0xFF);
    }
}

void veritabani::ayar_oku(int& dildegeri) {
    StatementUse s(prepared(kAyarOku));
    while (s->step())
        dildegeri = s->column_int(0);
}

void veritabani::updateayar(int dildeger) {
    {
        const bool records_were_unchanged = records_unchanged();
        StatementUse s(prepared(kUpdateAyar));
        s->bind(1, dildeger).run();
        // The setting is no record: the records as last read still hold, and the rebuilt screen's
        // evaluation need not read them all again.
        if (records_were_unchanged)
            cache_->changes_at_read = sqlite3_total_changes64(startDB());
    }
    if (rebuild_screen_)
        rebuild_screen_();
}

QString veritabani::yazma_engeli() {
    const bool records_were_unchanged = records_unchanged();
    QString engel;
    try {
        // A page is written to the journal, which needs the folder as much as the file.
        execute("BEGIN IMMEDIATE");
        try {
            execute("UPDATE ayar SET dil = dil");
        } catch (const DbError& e) {
            if (!e.waits())
                engel = message(e);
        }
        execute("ROLLBACK");
    } catch (const DbError& e) {
        if (engel.isEmpty() && !e.waits())
            engel = message(e);
        sqlite3_exec(startDB(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (records_were_unchanged)
        cache_->changes_at_read = sqlite3_total_changes64(startDB());
    return engel;
}

bool veritabani::domain_kayit_kontrol(const QString& domain) {
    StatementUse s(prepared(kDomainKayitKontrol));
    s->bind(1, domain);
    return s->step();
}

QString veritabani::ad_anahtari(const QString& domain) {
    QString key = domain;
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}

int veritabani::data_version() {
    StatementUse s(prepared(kDataVersion));
    return s->step() ? s->column_int(0) : 0;
}

bool veritabani::records_unchanged() {
    return records_unchanged_but_for_others() && data_version() == cache_->data_version_at_read;
}

qint64 veritabani::yazim_sayaci() {
    return sqlite3_total_changes64(startDB());
}

bool veritabani::records_unchanged_but_for_others() {
    return cache_->records_valid && sqlite3_total_changes64(startDB()) == cache_->changes_at_read;
}

bool veritabani::geri_yuklendi() {
    startDB();
    const int version = data_version();
    if (version == cache_->data_version_seen)
        return false;
    cache_->data_version_seen = version;
    StatementUse s(prepared(kRestoreStamp));
    const QString stamp = s->step() ? s->column_text(0) : QString();
    const bool first_look = !cache_->restore_stamp.has_value();
    const bool restored = !first_look && stamp != *cache_->restore_stamp;
    cache_->restore_stamp = stamp;
    return restored;
}

bool veritabani::kayit_duruyor(const hizmetTablosu& kayit) {
    StatementUse s(prepared(kStillStored));
    s->bind(1, kayit.ID).bind(2, kayit.domain).bind(3, kayit.bittarih);
    return s->step();
}

void veritabani::hizmet_oku(std::vector<hizmetTablosu>& hizmetler) {
    hizmetler.clear(); // a read that fails gives nothing
    hizmetler = this->hizmetler();
}

std::uint64_t veritabani::okumalar() const {
    return cache_->reads;
}

const std::vector<hizmetTablosu>& veritabani::hizmetler() {
    return *kayitlar_paylasimi();
}

RecordList veritabani::kayitlar() {
    return RecordList(kayitlar_paylasimi());
}

const std::shared_ptr<RecordList::Records>& veritabani::kayitlar_paylasimi() {
    if (records_unchanged())
        return cache_->records;
    cache_->records_valid = false;
    cache_->days_handed_at.reset();
    // Lists made of the records as last read keep them; the new read goes elsewhere.
    if (cache_->records.use_count() > 1)
        cache_->records = std::make_shared<RecordList::Records>();
    RecordList::Records& records = *cache_->records;
    read_records(records, cache_->counter_at_read);
    cache_->changes_at_read = sqlite3_total_changes64(startDB());
    cache_->data_version_at_read = data_version();
    cache_->records_valid = true;
    ++cache_->reads;
    return cache_->records;
}

void veritabani::read_records(std::vector<hizmetTablosu>& hizmetler, std::optional<quint32>& counter) {
    hizmetler = {}; // the records read before give their room back first
    SharedTexts repeated;
    StatementUse s(prepared(kHizmetOku));
    counter.reset();
    while (s->step()) {
        // The statement holds the file's lock: the counter and the count are those of the records read.
        // Held at their exact size from the start, the records never take the room of a doubled array
        // and of its copy at their final size, which would be the highest memory of a start.
        if (hizmetler.empty()) {
            counter = change_counter(startDB());
            StatementUse count(prepared(kHizmetSayisiHepsi));
            if (count->step())
                hizmetler.reserve(static_cast<std::size_t>(count->column_int64(0)));
        }
        read_record(*s, hizmetler.emplace_back(), repeated);
    }
}

std::vector<hizmetTablosu> veritabani::hizmet_sayfasi(int after_ID, int count) {
    std::vector<hizmetTablosu> page;
    page.reserve(static_cast<std::size_t>(std::max(0, count)));
    SharedTexts repeated;
    StatementUse s(prepared(kHizmetSayfasi));
    s->bind(1, after_ID).bind(2, count);
    while (s->step())
        read_record(*s, page.emplace_back(), repeated);
    return page;
}

void veritabani::bildirim_kimlikleri(const std::function<void(const BildirimKimlikleri&)>& each) {
    StatementUse s(prepared(kKimlikOku));
    BildirimKimlikleri k;
    while (s->step()) {
        k.ID = s->column_int(0);
        for (int slot = 0; slot < 4; ++slot) {
            k.acik[slot] = s->column_int(1 + 2 * slot) == 1;
            k.kimlik[slot] = s->column_int(2 + 2 * slot);
        }
        each(k);
    }
}

int veritabani::hizmetsayisi(int durum) {
    // The records as last read are the table as it is: counting them spares a scan of the file.
    if (records_unchanged())
        return static_cast<int>(
            std::count_if(cache_->records->begin(), cache_->records->end(),
                          [durum](const hizmetTablosu& r) { return r.kalangunsayisi == durum; }));
    StatementUse s(prepared(kHizmetSayisi));
    s->bind(1, durum);
    return s->step() ? s->column_int(0) : 0;
}

int veritabani::soneklenenID_bul() {
    StatementUse s(prepared(kSonEklenen));
    return s->step() ? static_cast<int>(s->column_int64(0)) : 0;
}

bool veritabani::logged_write(const char* sql, const std::function<void(Statement&)>& bind) {
    try {
        StatementUse s(prepared(sql));
        bind(*s);
        s->run();
        return true;
    } catch (const std::exception& e) {
        log_.error(message(e));
        return false;
    }
}

// A connection failure goes on to the caller; a failure of the statement is logged.
bool veritabani::updatehizmet_kalangunsayisi(int hizmetID, int durum) {
    sqlite3* db = startDB();
    const bool was_unchanged = records_unchanged();
    if (!logged_write(kUpdateKalanGun, [&](Statement& s) { s.bind(1, durum).bind(2, hizmetID); }))
        return false;
    // The evaluation writes the days of many records: the records as last read follow, so that the
    // next evaluation need not read them all again.
    hizmetTablosu* cached = cache_->record(hizmetID);
    const sqlite3_int64 changes = sqlite3_total_changes64(db);
    if (was_unchanged && cached && changes == cache_->changes_at_read + 1) {
        cached->kalangunsayisi = durum;
        cache_->changes_at_read = changes;
    }
    return true;
}

void veritabani::kalan_gunler_verildi(const std::vector<GunYazimi>& gunler) {
    cache_->days_handed_at.reset();
    if (!records_unchanged() || !cache_->counter_at_read)
        return;
    // A list still shows the records as read: they cannot take the days, and are read again.
    if (!gunler.empty() && cache_->records.use_count() > 1) {
        cache_->records_valid = false;
        return;
    }
    for (const GunYazimi& g : gunler)
        if (hizmetTablosu* r = cache_->record(g.ID); r && r->kalangunsayisi == g.eski)
            r->kalangunsayisi = g.yeni;
    cache_->days_handed_at = cache_->counter_at_read;
}

void veritabani::kalan_gunler_bitti(bool yazildi, std::optional<quint32> sayac) {
    const std::optional<quint32> handed_at = std::exchange(cache_->days_handed_at, std::nullopt);
    if (!handed_at)
        return; // the records were not changed for them, or were read again since
    // The data version first, the counter after: a commit of anyone else that the version could miss
    // has moved the counter by then.
    const bool still = yazildi && sayac == handed_at && records_unchanged_but_for_others();
    const int version = data_version();
    const std::optional<quint32> now = change_counter(startDB());
    if (still && now && *now == *sayac + 1) {
        cache_->data_version_at_read = version;
        cache_->counter_at_read = now;
        return;
    }
    cache_->records_valid = false;
}

bool veritabani::inserthizmet(int hizmettur, const QString& domain, const QString& register_,
                              const QString& bastarih, const QString& bittarih, int kalangunsayisi,
                              int notification1ID, int notification1Var, int notification2ID,
                              int notification2Var, int notification3ID, int notification3Var,
                              int notification4ID, int notification4Var, int satisdurum) {
    return logged_write(kInsert, [&](Statement& s) {
        s.bind(1, hizmettur).bind(2, domain).bind(3, register_).bind(4, bastarih).bind(5, bittarih);
        s.bind(6, kalangunsayisi).bind(7, notification1ID).bind(8, notification1Var).bind(9, notification2ID);
        s.bind(10, notification2Var).bind(11, notification3ID).bind(12, notification3Var);
        s.bind(13, notification4ID).bind(14, notification4Var).bind(15, satisdurum);
    });
}

// Both forms bind the same values; the hosting form also renames the record (parameter 10).
bool veritabani::updatehizmet(int ID, const QString& register_, const QString& bastarih,
                              const QString& bittarih, int kalangunsayisi, int noti1, int noti2, int noti3,
                              int noti4) {
    return logged_write(kUpdateDomain, [&](Statement& s) {
        s.bind(1, ID).bind(2, register_).bind(3, bastarih).bind(4, bittarih).bind(5, kalangunsayisi);
        s.bind(6, noti1).bind(7, noti2).bind(8, noti3).bind(9, noti4);
    });
}

bool veritabani::updatehizmet(int ID, const QString& hosting, const QString& register_,
                              const QString& bastarih, const QString& bittarih, int kalangunsayisi, int noti1,
                              int noti2, int noti3, int noti4) {
    return logged_write(kUpdateHosting, [&](Statement& s) {
        s.bind(1, ID).bind(2, register_).bind(3, bastarih).bind(4, bittarih).bind(5, kalangunsayisi);
        s.bind(6, noti1).bind(7, noti2).bind(8, noti3).bind(9, noti4).bind(10, hosting);
    });
}

void veritabani::updatesatisdurum(int ID, int durum) {
    startDB();
    logged_write(kUpdateSatis, [&](Statement& s) { s.bind(1, ID).bind(2, durum); });
}

void veritabani::update_notification_id(const char* sql, int ID, int notificationID) {
    startDB();
    logged_write(sql, [&](Statement& s) { s.bind(1, ID).bind(2, notificationID); });
}

void veritabani::update_notification1ID(int ID, int notificationID) {
    update_notification_id(kUpdateNot1, ID, notificationID);
}
void veritabani::update_notification2ID(int ID, int notificationID) {
    update_notification_id(kUpdateNot2, ID, notificationID);
}
void veritabani::update_notification3ID(int ID, int notificationID) {
    update_notification_id(kUpdateNot3, ID, notificationID);
}
void veritabani::update_notification4ID(int ID, int notificationID) {
    update_notification_id(kUpdateNot4, ID, notificationID);
}

bool veritabani::geri_yukle(const hizmetTablosu& r) {
    return logged_write(kRestore, [&](Statement& s) {
        s.bind(1, r.ID).bind(2, r.hizmettur).bind(3, r.domain).bind(4, r.register_).bind(5, r.bastarih);
        s.bind(6, r.bittarih)
            .bind(7, r.kalangunsayisi)
            .bind(8, r.notification1ID)
            .bind(9, r.notification1Var);
        s.bind(10, r.notification2ID).bind(11, r.notification2Var).bind(12, r.notification3ID);
        s.bind(13, r.notification3Var).bind(14, r.notification4ID).bind(15, r.notification4Var);
        s.bind(16, r.satisdurumu);
    });
}

bool veritabani::update_notification_ids(int ID, const std::array<int, 4>& ids) {
    startDB();
    return logged_write(kUpdateNotAll, [&](Statement& s) {
        s.bind(1, ID).bind(2, ids[0]).bind(3, ids[1]).bind(4, ids[2]).bind(5, ids[3]);
    });
}

int veritabani::delete_hizmet(int ID) {
    StatementUse s(prepared(kDelete));
    s->bind(1, ID).run();
    return 0;
}

std::vector<YenilemeDurumu> veritabani::yenileme_oku() {
    std::vector<YenilemeDurumu> out;
    StatementUse s(prepared(kYenilemeOku));
    while (s->step()) {
        YenilemeDurumu& d = out.emplace_back();
        d.ID = s->column_int(0);
        d.elle = s->column_int(1) != 0;
        d.dogrulandi = s->column_int64(2);
        d.denendi = s->column_int64(3);
        d.onceki_bittarih = s->column_text(4);
        d.birakildi = s->column_int(5) != 0;
        d.durumlar = s->column_text(6);
        d.silinme = s->column_text(7);
        d.kayitci = s->column_text(8);
        d.isimsunuculari = s->column_text(9);
        d.dnssec = s->column_text(10);
        d.kayit_bitis = s->column_text(11);
    }
    return out;
}

bool veritabani::yenileme_yaz(const YenilemeDurumu& d) {
    return side_write(kYenilemeYaz, [&](Statement& s) {
        s.bind(1, d.ID).bind(2, d.elle ? 1 : 0).bind(3, d.dogrulandi).bind(4, d.denendi);
        s.bind(5, d.onceki_bittarih).bind(6, d.birakildi ? 1 : 0).bind(7, d.durumlar).bind(8, d.silinme);
        s.bind(9, d.kayitci).bind(10, d.isimsunuculari).bind(11, d.dnssec).bind(12, d.kayit_bitis);
    });
}

std::optional<qint64> veritabani::gecmis_yaz(const GecmisKaydi& k) {
    const bool written = side_write(kGecmisYaz, [&](Statement& s) {
        s.bind(1, k.ID).bind(2, k.domain).bind(3, k.zaman).bind(4, k.tur).bind(5, k.eski).bind(6, k.yeni);
    });
    if (!written)
        return std::nullopt;
    return sqlite3_last_insert_rowid(startDB());
}

std::vector<GecmisKaydi> veritabani::gecmis_oku(int ID, const QString& domain, int en_cok) {
    std::vector<GecmisKaydi> out;
    StatementUse s(prepared(kGecmisOku));
    s->bind(1, ID).bind(2, domain).bind(3, en_cok);
    while (s->step()) {
        GecmisKaydi& k = out.emplace_back();
        k.kimlik = s->column_int64(0);
        k.ID = s->column_int(1);
        k.domain = s->column_text(2);
        k.zaman = s->column_int64(3);
        k.tur = s->column_text(4);
        k.eski = s->column_text(5);
        k.yeni = s->column_text(6);
    }
    return out;
}

// Neither table holds records: a write keeps the records as last read.
bool veritabani::side_write(const char* sql, const std::function<void(Statement&)>& bind) {
    startDB();
    const bool records_were_unchanged = records_unchanged();
    const bool written = logged_write(sql, bind);
    if (written && records_were_unchanged)
        cache_->changes_at_read = sqlite3_total_changes64(startDB());
    return written;
}

std::vector<SertifikaKaydi> veritabani::sertifika_oku() {
    std::vector<SertifikaKaydi> out;
    StatementUse s(prepared(kSertifikaOku));
    while (s->step()) {
        SertifikaKaydi& k = out.emplace_back();
        k.ID = s->column_int(0);
        k.domain = s->column_text(1);
        k.host = s->column_text(2);
        k.port = s->column_int(3);
        k.ek = s->column_int(4) != 0;
        k.denendi = s->column_int64(5);
        k.sonuc = s->column_int(6);
        k.sunan = s->column_text(7);
        k.bitis = s->column_int64(8);
        k.veren = s->column_text(9);
        k.adlar = s->column_text(10);
        k.guvenilir = s->column_int(11) != 0;
        k.ad_uyuyor = s->column_int(12) != 0;
    }
    return out;
}

bool veritabani::sertifika_yaz(const SertifikaKaydi& k) {
    return side_write(kSertifikaYaz, [&](Statement& s) {
        s.bind(1, k.ID).bind(2, k.domain).bind(3, k.host).bind(4, k.port).bind(5, k.ek ? 1 : 0);
        s.bind(6, k.denendi).bind(7, k.sonuc).bind(8, k.sunan).bind(9, k.bitis).bind(10, k.veren);
        s.bind(11, k.adlar).bind(12, k.guvenilir ? 1 : 0).bind(13, k.ad_uyuyor ? 1 : 0);
    });
}

bool veritabani::sertifika_sil(const SertifikaKaydi& k) {
    return side_write(kSertifikaSil, [&](Statement& s) {
        s.bind(1, k.ID).bind(2, k.domain).bind(3, k.host).bind(4, k.port);
    });
}

std::vector<veritabani::SertifikaAnahtari> veritabani::sertifika_hatirlatma_oku() {
    std::vector<SertifikaAnahtari> out;
    StatementUse s(prepared(kSertifikaAnahtariOku));
    while (s->step())
        out.push_back({s->column_int(0), s->column_text(1), s->column_int(2) != 0});
    return out;
}

bool veritabani::sertifika_hatirlatma_yaz(const SertifikaAnahtari& a) {
    return side_write(kSertifikaAnahtariYaz,
                      [&](Statement& s) { s.bind(1, a.ID).bind(2, a.domain).bind(3, a.acik ? 1 : 0); });
}

veritabani::Transaction::Transaction(veritabani& db) : db_(db) {
    db_.execute("BEGIN");
    open_ = true;
}

veritabani::Transaction::~Transaction() {
    if (open_) {
        db_.cache_->records_valid = false; // what was written is undone
        try {
            db_.execute("ROLLBACK");
        } catch (const std::exception& e) {
            db_.log_.error(message(e));
        }
    }
}

void veritabani::Transaction::commit() {
    db_.execute("COMMIT");
    open_ = false;
}
