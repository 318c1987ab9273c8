#pragma once

#include "platform/log.h"
#include "storage/gecmis_kaydi.h"
#include "storage/hizmet_tablosu.h"
#include "storage/record_list.h"
#include "storage/sertifika_kaydi.h"
#include "storage/yenileme_durumu.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
class Statement;

// The one connection to "manager.db" and every operation on it. Reads and `updateayar` throw DbError;
// the other writes log their failure and report it. Every value is bound as a parameter.
class veritabani {
public:
    // `dosyayolu` is read when the connection is first opened; `rebuild_screen` is asked for by
    // `updateayar` once its statement has succeeded.
    veritabani(const QString& dosyayolu, platform::Log& log, std::function<void()> rebuild_screen);
    ~veritabani();
    veritabani(const veritabani&) = delete;
    veritabani& operator=(const veritabani&) = delete;

    sqlite3* startDB();
    void closeDB();
    bool is_open() const { return dbConnection != nullptr; }
    // A transaction is open on the connection (a window import holds one over many frames): what is
    // written now would join it.
    bool islem_acik() const;

    // Reads (Part of the settings and records).
    void ayar_oku(int& dildegeri);
    // Tries a write and undoes it: what stops writes (a read-only folder or file, a full disk), or
    // empty when the file takes them. Changes nothing, also not the records as last read.
    QString yazma_engeli();
    void updateayar(int dildeger);
    // True when a record of either kind has this name, letter case aside.
    bool domain_kayit_kontrol(const QString& domain);
    // The key under which `domain_kayit_kontrol` matches a name: ASCII letters folded to lower case,
    // as SQLite's lower() folds. Two names with one key are duplicates.
    static QString ad_anahtari(const QString& domain);
    void hizmet_oku(std::vector<hizmetTablosu>& hizmetler);
    // The records as `hizmet_oku` gives them, without a copy: for a reader that only looks. Valid until
    // the next call on this connection.
    const std::vector<hizmetTablosu>& hizmetler();
    // The same records, shared: a list of them keeps them as they are while the next read, or a write
    // of the days, makes others.
    RecordList kayitlar();
    // Up to `count` records with IDs above `after_ID`, in the order of their IDs, read from the file
    // (not kept): a walk over many records a page at a time.
    std::vector<hizmetTablosu> hizmet_sayfasi(int after_ID, int count);
    // Each record's reminder slots, in the order of the IDs: only what the identifiers need.
    struct BildirimKimlikleri {
        int ID = 0;
        std::array<bool, 4> acik{};
        std::array<int, 4> kimlik{};
    };
    void bildirim_kimlikleri(const std::function<void(const BildirimKimlikleri&)>& each);
    // How often the records were read from the file so far: what `hizmetler()` gave holds other
    // records once this has moved.
    std::uint64_t okumalar() const;
    // The rows written on this connection so far: the same count before and after, nothing was written
    // in between.
    qint64 yazim_sayaci();
    // Whether another process restored a backup into the file since the last call (the first call
    // only takes note). Cheap while nobody else writes: it looks only after another commit.
    bool geri_yuklendi();
    // Whether the record is still stored under its ID with this name and expiry.
    bool kayit_duruyor(const hizmetTablosu& kayit);
    int hizmetsayisi(int durum);
    int soneklenenID_bul();
    // False when the write failed (it is logged).
    bool updatehizmet_kalangunsayisi(int hizmetID, int durum);
    // A record's remaining days as an evaluation read them and as it counted them (stored by DayWriter).
    struct GunYazimi {
        int ID = 0;
        int eski = 0;
        int yeni = 0;
    };
    // The counted days were handed to the day writer. The records as last read take them now, where
    // they hold the days that were read, as the writer will store them: an evaluation meanwhile finds
    // nothing more to write, and the records need not be read again once the writer is done.
    void kalan_gunler_verildi(const std::vector<GunYazimi>& gunler);
    // The writer's batch ended: stored in one commit made when the file's change counter stood at
    // `sayac`, or not stored (`yazildi` false). The records as last read stay valid only when that
    // commit is all that was written since they were read; else the next read takes them from the file.
    void kalan_gunler_bitti(bool yazildi, std::optional<quint32> sayac);

    // Writes.
    bool inserthizmet(int hizmettur, const QString& domain, const QString& register_, const QString& bastarih,
                      const QString& bittarih, int kalangunsayisi, int notification1ID, int notification1Var,
                      int notification2ID, int notification2Var, int notification3ID, int notification3Var,
                      int notification4ID, int notification4Var, int satisdurum);
    bool updatehizmet(int ID, const QString& register_, const QString& bastarih, const QString& bittarih,
                      int kalangunsayisi, int noti1, int noti2, int noti3, int noti4);
    bool updatehizmet(int ID, const QString& hosting, const QString& register_, const QString& bastarih,
                      const QString& bittarih, int kalangunsayisi, int noti1, int noti2, int noti3,
                      int noti4);
    void updatesatisdurum(int ID, int durum);
    void update_notification1ID(int ID, int notificationID);
    void update_notification2ID(int ID, int notificationID);
    void update_notification3ID(int ID, int notificationID);
    void update_notification4ID(int ID, int notificationID);
    // The four reminder identifiers of a record in one statement.
    bool update_notification_ids(int ID, const std::array<int, 4>& ids);
    int delete_hizmet(int ID);
    // Stores a deleted record again with every field as it was, its ID included; false (logged) when
    // the row cannot be written, for instance because a new record has taken the ID meanwhile.
    bool geri_yukle(const hizmetTablosu& record);

    // The refresh state kept beside the records (made by storage/migration.cpp when the file opens).
    // The read throws DbError; the write logs its failure and reports false.
    std::vector<YenilemeDurumu> yenileme_oku();
    bool yenileme_yaz(const YenilemeDurumu& durum);
    // The registry changes of a record: a write answers the row's number (none when it failed, logged);
    // a read, newest first, at most `en_cok`, throws DbError.
    std::optional<qint64> gecmis_yaz(const GecmisKaydi& kayit);
    std::vector<GecmisKaydi> gecmis_oku(int ID, const QString& domain, int en_cok);
    // The web certificates of every record (read throws DbError), one written or removed, and each
    // record's certificate reminder switch (on unless stored off); writes log and report false.
    std::vector<SertifikaKaydi> sertifika_oku();
    bool sertifika_yaz(const SertifikaKaydi& kayit);
    bool sertifika_sil(const SertifikaKaydi& kayit);
    struct SertifikaAnahtari {
        int ID = 0;
        QString domain;
        bool acik = true;
    };
    std::vector<SertifikaAnahtari> sertifika_hatirlatma_oku();
    bool sertifika_hatirlatma_yaz(const SertifikaAnahtari& anahtar);

    // Groups many writes into one commit; rolls back unless committed.
    class Transaction {
    public:
        explicit Transaction(veritabani& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        veritabani& db_;
        bool open_ = false;
    };

private:
    Statement& prepared(const char* sql);
    const std::shared_ptr<RecordList::Records>& kayitlar_paylasimi();
    void read_records(std::vector<hizmetTablosu>& hizmetler, std::optional<quint32>& counter);
    int data_version();
    bool records_unchanged();
    // Nothing written on this connection since the records were read (others may have).
    bool records_unchanged_but_for_others();
    // Runs one write with the values `bind` gives it; a failure is logged and reported as false.
    bool logged_write(const char* sql, const std::function<void(Statement&)>& bind);
    // The same for a table beside the records, which keeps the records as last read valid.
    bool side_write(const char* sql, const std::function<void(Statement&)>& bind);
    void execute(const char* sql);
    void update_notification_id(const char* sql, int ID, int notificationID);

    // A reference: the app opens its database before start-up has found the data folder.
    const QString& dosyayolu_;
    platform::Log& log_;
    std::function<void()> rebuild_screen_;
    sqlite3* dbConnection = nullptr;
    struct Cache;
    std::unique_ptr<Cache> cache_;
};
