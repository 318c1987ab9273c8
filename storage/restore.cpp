/*
 * Restores a database from a backup in stages, so that the live database is overwritten only after
 * every value has been accepted and written elsewhere. restore_database has the source checked,
 * reads it through Row and each_row into a Backup in memory, then builds a separate `.restoring`
 * database from the template, migrates it and fills it in one transaction. Only then is the
 * present database copied aside and overwritten from the finished one, and the owner key file is
 * placed last. Errors travel as QString, empty meaning success, and a stage runs only when the one
 * before it succeeded.
 */
#include "storage/backup.h"
#include "storage/gecmis_kaydi.h"
#include "storage/hizmet_tablosu.h"
#include "storage/migration.h"
#include "storage/sertifika_kaydi.h"
#include "storage/sqlite_file.h"
#include "storage/yenileme_durumu.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>
#include <cstdint>
#include <limits>
#include <sqlite3.h>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;
using sqlite_file::Connection;

// A backup is read as data only: each value is taken by its column's name, checked for its type and
// range, and written by this program into a database of its own making.
namespace {

// Text limits count QString's UTF-16 units, since Row::text compares value.size(); a character
// outside the basic plane counts as two.
constexpr int kLongestText = 1024;
constexpr int kLongestStatusText = 8192;
// Bounds kalangunsayisi on both sides of zero, so a negative count is accepted and the cast to int
// after the check cannot lose digits.
constexpr qint64 kFarthestDays = 1'000'000;

// Holds the values between reading and writing, so the source is closed before any database is
// written. The parts after `dil` are optional: a table the backup lacks leaves its vector empty,
// and an empty owner_key makes restore_database leave the folder's key alone.
struct Backup {
    std::vector<hizmetTablosu> records;
    int dil = 100;
    std::vector<YenilemeDurumu> refresh;
    std::vector<GecmisKaydi> history;
    std::vector<SertifikaKaydi> certificates;
    struct CertificateSwitch {
        int ID = 0;
        QString domain;
        int acik = 1;
    };
    std::vector<CertificateSwitch> certificate_switches;
    QByteArray owner_key;
};

// Reads one row's columns, and says what was wrong with the first value that is not acceptable.
class Row {
public:
    // `where` starts the message of a refusal, as in "record 3, column domain: empty". The
    // statement is borrowed, so a Row is good only until the statement's next step.
    Row(sqlite3_stmt* s, QString where) : s_(s), where_(std::move(where)) {}

    qint64 integer(int column, qint64 low, qint64 high) {
        // The type is tested first because sqlite3_column_int64 would turn a text or a NULL into a
        // number without complaint. A refused value is still returned, `low` for a wrong type or
        // the value itself when out of range, so callers must look at error() before relying on
        // it.
        if (sqlite3_column_type(s_, column) != SQLITE_INTEGER) {
            refuse(column, u"not a whole number"_s);
            return low;
        }
        const qint64 value = sqlite3_column_int64(s_, column);
        if (value < low || value > high)
            refuse(column, u"%1 is out of range"_s.arg(value));
        return value;
    }
    // `lines`: line breaks are allowed.
    QString text(int column, int longest, bool may_be_empty, bool lines = false) {
        if (sqlite3_column_type(s_, column) != SQLITE_TEXT) {
            refuse(column, u"not a text"_s);
            return {};
        }
        const QByteArray bytes(reinterpret_cast<const char*>(sqlite3_column_text(s_, column)),
                               sqlite3_column_bytes(s_, column));
        const QString value = QString::fromUtf8(bytes);
        // fromUtf8 puts a replacement character where bytes are malformed, so encoding the result
        // again gives other bytes. Without the comparison, damaged text would be stored in altered
        // form.
        if (value.toUtf8() != bytes)
            refuse(column, u"not valid UTF-8"_s);
        else if (value.size() > longest)
            refuse(column, u"longer than %1 characters"_s.arg(longest));
        else if (!may_be_empty && value.trimmed().isEmpty())
            refuse(column, u"empty"_s);
        else
            for (QChar c : value)
                if ((c.category() == QChar::Other_Control && !(lines && c == u'\n')) || c == QChar(0x2028) ||
                    c == QChar(0x2029)) {
                    // With `lines` set only the line feed is let through; a tab or carriage return
                    // is still refused. U+2028 and U+2029 are tested by value because Unicode
                    // classes them as separators, not controls.
                    refuse(column, u"holds a control character"_s);
                    break;
                }
        return value;
    }
    // Empty, or a date "yyyy-MM-dd" (a stored date may carry more after its first ten characters).
    QString date(int column) {
        const QString value = text(column, 64, true);
        // QDate checks the calendar too, so a 30th of February is refused though its shape fits.
        // If text() has already refused the value, a second refusal here changes nothing.
        if (!value.isEmpty() && !QDate::fromString(value.left(10), u"yyyy-MM-dd"_s).isValid())
            refuse(column, u"not a date"_s);
        return value;
    }
    const QString& error() const { return error_; }

private:
    // Keeps the first reason only: the callers read on through a row's columns after a bad one,
    // and later refusals must not replace the message.
    void refuse(int column, const QString& why) {
        if (error_.isEmpty())
            error_ =
                u"%1, column %2: %3"_s.arg(where_, QString::fromUtf8(sqlite3_column_name(s_, column)), why);
    }

    sqlite3_stmt* s_;
    QString where_;
    QString error_;
};

// Runs `sql` over the backup and hands each row to `take`; the first refusal ends the read.
template <typename Take> QString each_row(sqlite3* db, const char* sql, const QString& what, Take take) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QString error;
    int rc = SQLITE_ROW;
    // The error is tested before the step, so no further row is fetched after a refusal. rc is
    // then still SQLITE_ROW, which is why the check after the loop looks at rc only when no row
    // was refused.
    for (int n = 1; error.isEmpty() && (rc = sqlite3_step(s)) == SQLITE_ROW; ++n) {
        Row row(s, u"%1 %2"_s.arg(what).arg(n));
        // Only a refusal made through the Row ends the loop. A fault that `take` notes in a
        // variable of its own does not, and has to be checked after each_row returns.
        take(row);
        error = row.error();
    }
    if (error.isEmpty() && rc != SQLITE_DONE)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    return error;
}

// Fills `b` table by table and returns an error text, after which the half-filled `b` must be
// dropped. hizmetler is read first because its IDs, gathered in `ids`, decide which rows of the
// later tables are kept. hizmetler and ayar must exist, since their SELECT fails otherwise; the
// other tables are looked up with columns() and skipped when absent or when their leading columns
// differ.
QString read_backup(sqlite3* db, Backup& b) {
    constexpr qint64 kInt32Low = std::numeric_limits<std::int32_t>::min();
    constexpr qint64 kInt32High = std::numeric_limits<std::int32_t>::max();
    QSet<int> ids;
    QString refused; // a fault of the whole table, found between rows
    QString error = each_row(
        db,
        "SELECT ID, hizmettur, domain, register, bastarih, bittarih, kalangunsayisi, notification1ID, "
        "notification1Var, notification2ID, notification2Var, notification3ID, notification3Var, "
        "notification4ID, notification4Var, satisdurum FROM hizmetler ORDER BY ID",
        u"record"_s, [&](Row& row) {
            hizmetTablosu k;
            k.ID = static_cast<int>(row.integer(0, 1, kInt32High));
            k.hizmettur = static_cast<int>(row.integer(1, 1, 2));
            k.domain = row.text(2, kLongestText, false);
            k.register_ = row.text(3, kLongestText, true);
            k.bastarih = row.date(4);
            k.bittarih = row.date(5);
            k.kalangunsayisi = static_cast<int>(row.integer(6, -kFarthestDays, kFarthestDays));
            // The four ID and Var pairs sit in columns 7 to 14 in this order: with i = 2 the loop
            // reads column 9 into notification2ID and column 10 into notification2Var. The array
            // and the SELECT list have to change together.
            int* slots[] = {&k.notification1ID, &k.notification1Var, &k.notification2ID, &k.notification2Var,
                            &k.notification3ID, &k.notification3Var, &k.notification4ID, &k.notification4Var};
            for (int i = 0; i < 8; i += 2) {
                *slots[i] = static_cast<int>(row.integer(7 + i, kInt32Low, kInt32High));
                *slots[i + 1] = static_cast<int>(row.integer(8 + i, 0, 1));
            }
            k.satisdurumu = static_cast<int>(row.integer(15, 0, 1));
            // The row's error is tested first because an ID of the wrong type comes back as 1 and
            // could pass for a duplicate. A real duplicate does not stop the loop; `refused` makes
            // the read fail afterwards.
            if (row.error().isEmpty() && ids.contains(k.ID)) {
                refused = u"record ID %1 appears twice"_s.arg(k.ID);
                return;
            }
            ids.insert(k.ID);
            b.records.push_back(std::move(k));
        });
    if (error.isEmpty())
        error = refused;
    if (!error.isEmpty())
        return error;

    // An empty ayar table ends the read without an error; without this flag the default 100 would
    // be restored as though the backup had held it.
    bool has_setting = false;
    error = each_row(db, "SELECT dil FROM ayar LIMIT 1", u"setting"_s, [&](Row& row) {
        // The range check lets 0 to 100 pass and the next test narrows that to 0 to 5, or 100: 5
        // and 100 are kept, 6 and 99 are refused.
        const qint64 dil = row.integer(0, 0, 100);
        if (row.error().isEmpty() && dil > 5 && dil != 100)
            refused = u"the language %1 is out of range"_s.arg(dil);
        b.dil = static_cast<int>(dil);
        has_setting = true;
    });
    if (error.isEmpty())
        error = refused;
    if (!error.isEmpty())
        return error;
    if (!has_setting)
        return u"it holds no language setting"_s;

    static const QStringList refresh_columns = {
        u"ID"_s,        u"elle"_s,     u"dogrulandi"_s, u"denendi"_s, u"onceki_bittarih"_s,
        u"birakildi"_s, u"durumlar"_s, u"silinme"_s};
    // What the registry said last, in a backup of a version that kept it.
    static const QStringList registry_columns = {u"kayitci"_s, u"isimsunuculari"_s, u"dnssec"_s,
                                                 u"kayit_bitis"_s};
    const QStringList columns = sqlite_file::columns(db, "yenileme");
    // The leading columns must match in name and order, while further columns after them are
    // tolerated. A table that does not exist gives an empty list and so fails the same test.
    if (columns.mid(0, refresh_columns.size()) == refresh_columns) {
        // All four or none: a table with only some of them is read as if it had none, and the four
        // fields keep their defaults. The lambda below tests `registry` as well, since columns 8
        // to 11 are in the result only when the SELECT names them.
        const bool registry =
            std::ranges::all_of(registry_columns, [&](const QString& c) { return columns.contains(c); });
        const std::string sql =
            std::string(
                "SELECT ID, elle, dogrulandi, denendi, onceki_bittarih, birakildi, durumlar, silinme") +
            (registry ? ", kayitci, isimsunuculari, dnssec, kayit_bitis" : "") + " FROM yenileme ORDER BY ID";
        error = each_row(db, sql.c_str(), u"refresh state"_s, [&](Row& row) {
            YenilemeDurumu d;
            d.ID = static_cast<int>(row.integer(0, 1, kInt32High));
            d.elle = row.integer(1, 0, 1) == 1;
            d.dogrulandi = row.integer(2, 0, std::numeric_limits<qint64>::max());
            d.denendi = row.integer(3, 0, std::numeric_limits<qint64>::max());
            d.onceki_bittarih = row.date(4);
            d.birakildi = row.integer(5, 0, 1) == 1;
            d.durumlar = row.text(6, kLongestStatusText, true, true);
            d.silinme = row.date(7);
            if (registry) {
                d.kayitci = row.text(8, kLongestText, true);
                d.isimsunuculari = row.text(9, kLongestStatusText, true, true);
                d.dnssec = row.text(10, 16, true);
                d.kayit_bitis = row.date(11);
            }
            // The state of a record that is not restored has no meaning.
            if (row.error().isEmpty() && ids.contains(d.ID))
                b.refresh.push_back(std::move(d));
        });
        if (!error.isEmpty())
            return error;
    }

    static const QStringList history_columns = {u"kimlik"_s, u"ID"_s,   u"domain"_s, u"zaman"_s,
                                                u"tur"_s,    u"eski"_s, u"yeni"_s};
    if (sqlite_file::columns(db, "gecmis").mid(0, history_columns.size()) == history_columns) {
        // kimlik is selected to set the order and its value is not read. write_fresh inserts the
        // rows in this same order, so their sequence is kept.
        error = each_row(db, "SELECT kimlik, ID, domain, zaman, tur, eski, yeni FROM gecmis ORDER BY kimlik",
                         u"registry change"_s, [&](Row& row) {
                             GecmisKaydi k;
                             k.ID = static_cast<int>(row.integer(1, 1, kInt32High));
                             k.domain = row.text(2, kLongestText, false);
                             k.zaman = row.integer(3, 0, std::numeric_limits<qint64>::max());
                             k.tur = row.text(4, 32, false);
                             k.eski = row.text(5, kLongestStatusText, true, true);
                             k.yeni = row.text(6, kLongestStatusText, true, true);
                             // Only the history of a restored record; the rows are numbered anew.
                             if (row.error().isEmpty() && ids.contains(k.ID))
                                 b.history.push_back(std::move(k));
                         });
        if (!error.isEmpty())
            return error;
    }

    static const QStringList certificate_columns = {
        u"ID"_s,    u"domain"_s, u"host"_s,  u"port"_s,  u"ek"_s,        u"denendi"_s,  u"sonuc"_s,
        u"sunan"_s, u"bitis"_s,  u"veren"_s, u"adlar"_s, u"guvenilir"_s, u"ad_uyuyor"_s};
    if (sqlite_file::columns(db, "sertifikalar").mid(0, certificate_columns.size()) == certificate_columns) {
        error = each_row(
            db,
            "SELECT ID, domain, host, port, ek, denendi, sonuc, sunan, bitis, veren, adlar, guvenilir, "
            "ad_uyuyor FROM sertifikalar ORDER BY ID",
            u"certificate"_s, [&](Row& row) {
                SertifikaKaydi k;
                k.ID = static_cast<int>(row.integer(0, 1, kInt32High));
                k.domain = row.text(1, kLongestText, false);
                k.host = row.text(2, kLongestText, false);
                k.port = static_cast<int>(row.integer(3, 1, 65535));
                k.ek = row.integer(4, 0, 1) == 1;
                k.denendi = row.integer(5, 0, std::numeric_limits<qint64>::max());
                // 0 to 3 are the values of SertifikaKaydi::Sonuc; a new enumerator needs this
                // bound raised, or backups holding it are refused.
                k.sonuc = static_cast<int>(row.integer(6, 0, 3));
                k.sunan = row.text(7, kLongestText, true);
                k.bitis = row.integer(8, 0, std::numeric_limits<qint64>::max());
                k.veren = row.text(9, kLongestText, true);
                k.adlar = row.text(10, kLongestStatusText, true, true);
                k.guvenilir = row.integer(11, 0, 1) == 1;
                k.ad_uyuyor = row.integer(12, 0, 1) == 1;
                if (row.error().isEmpty() && ids.contains(k.ID))
                    b.certificates.push_back(std::move(k));
            });
        if (!error.isEmpty())
            return error;
    }
    if (sqlite_file::columns(db, "sertifika_hatirlatma").mid(0, 3) ==
        QStringList{u"ID"_s, u"domain"_s, u"acik"_s}) {
        error = each_row(db, "SELECT ID, domain, acik FROM sertifika_hatirlatma ORDER BY ID",
                         u"certificate reminder switch"_s, [&](Row& row) {
                             const int id = static_cast<int>(row.integer(0, 1, kInt32High));
                             const QString domain = row.text(1, kLongestText, false);
                             const int on = static_cast<int>(row.integer(2, 0, 1));
                             if (row.error().isEmpty() && ids.contains(id))
                                 b.certificate_switches.push_back({id, domain, on});
                         });
        if (!error.isEmpty())
            return error;
    }

    // value(0) gives an empty string when the table is absent, so a backup without a key is
    // accepted and leaves owner_key empty.
    if (sqlite_file::columns(db, backup::kOwnerKeyTable).value(0) == u"anahtar"_s) {
        const std::string sql = std::string("SELECT anahtar FROM ") + backup::kOwnerKeyTable + " LIMIT 1";
        error = each_row(db, sql.c_str(), u"owner key"_s, [&](Row& row) {
            const QString key = row.text(0, 64, false);
            // The key must be exactly 64 lowercase hexadecimal digits. text() only caps the
            // length, so a shorter key is caught by this comparison, and an uppercase A to F by
            // the loop.
            bool hex = key.size() == 64;
            for (QChar c : key)
                hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
            if (row.error().isEmpty() && !hex)
                refused = u"its owner key is not one Vade made"_s;
            b.owner_key = key.toLatin1();
        });
    }
    // `refused` can only concern the owner key here, since a fault noted for the records or the
    // setting has already returned.
    return error.isEmpty() ? refused : error;
}

// Binds and runs one statement per value set; empty on success.
QString write_fresh(sqlite3* db, const Backup& b) {
    // The statement is finalized whether or not the step succeeded, so none is left open to hinder
    // the COMMIT or the closing of the connection. Only SQLITE_DONE counts as success, which suits
    // statements that return no rows.
    const auto run = [db](const char* sql, const auto& bind) -> QString {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db));
        bind(s);
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        return rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    };
    const auto text = [](sqlite3_stmt* s, int i, const QString& v) {
        const QByteArray utf8 = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; utf8 is destroyed when this lambda
        // returns, before run() steps the statement.
        sqlite3_bind_text(s, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    };
    // One transaction covers all the writes, so a failure at any row undoes the rows before it,
    // and SQLite is spared a commit per row.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QString error;
    for (const hizmetTablosu& k : b.records) {
        error =
            run("INSERT INTO hizmetler (ID, hizmettur, domain, register, bastarih, bittarih, kalangunsayisi, "
                "notification1ID, notification1Var, notification2ID, notification2Var, notification3ID, "
                "notification3Var, notification4ID, notification4Var, satisdurum) VALUES "
                "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
                [&](sqlite3_stmt* s) {
                    const int ints[] = {k.ID, k.hizmettur};
                    sqlite3_bind_int(s, 1, ints[0]);
                    sqlite3_bind_int(s, 2, ints[1]);
                    text(s, 3, k.domain);
                    text(s, 4, k.register_);
                    text(s, 5, k.bastarih);
                    text(s, 6, k.bittarih);
                    // rest[0] goes to parameter 7 and rest[9] to parameter 16, so the array must
                    // follow the column list from kalangunsayisi to satisdurum.
                    const int rest[] = {k.kalangunsayisi,   k.notification1ID,  k.notification1Var,
                                        k.notification2ID,  k.notification2Var, k.notification3ID,
                                        k.notification3Var, k.notification4ID,  k.notification4Var,
                                        k.satisdurumu};
                    for (int i = 0; i < 10; ++i)
                        sqlite3_bind_int(s, 7 + i, rest[i]);
                });
        if (!error.isEmpty())
            break;
    }
    if (error.isEmpty())
        error = run("UPDATE ayar SET dil = ?1", [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, b.dil); });
    // A new random identifier is written with each restore, so two restores of the same backup
    // leave different values here.
    if (error.isEmpty())
        error = run("INSERT INTO geri_yukleme (kimlik) VALUES (?1)",
                    [&](sqlite3_stmt* s) { text(s, 1, QUuid::createUuid().toString(QUuid::WithoutBraces)); });
    // This loop and those after it test the error before inserting, so an earlier failure falls
    // through to the rollback without another write.
    for (const YenilemeDurumu& d : b.refresh) {
        if (!error.isEmpty())
            break;
        error =
            run("INSERT INTO yenileme (ID, elle, dogrulandi, denendi, onceki_bittarih, birakildi, durumlar, "
                "silinme, kayitci, isimsunuculari, dnssec, kayit_bitis) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                "?8, ?9, ?10, ?11, ?12)",
                [&](sqlite3_stmt* s) {
                    sqlite3_bind_int(s, 1, d.ID);
                    sqlite3_bind_int(s, 2, d.elle ? 1 : 0);
                    sqlite3_bind_int64(s, 3, d.dogrulandi);
                    sqlite3_bind_int64(s, 4, d.denendi);
                    text(s, 5, d.onceki_bittarih);
                    sqlite3_bind_int(s, 6, d.birakildi ? 1 : 0);
                    text(s, 7, d.durumlar);
                    text(s, 8, d.silinme);
                    text(s, 9, d.kayitci);
                    text(s, 10, d.isimsunuculari);
                    text(s, 11, d.dnssec);
                    text(s, 12, d.kayit_bitis);
                });
    }
    for (const GecmisKaydi& k : b.history) {
        if (!error.isEmpty())
            break;
        error = run("INSERT INTO gecmis (ID, domain, zaman, tur, eski, yeni) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                    [&](sqlite3_stmt* s) {
                        sqlite3_bind_int(s, 1, k.ID);
                        text(s, 2, k.domain);
                        sqlite3_bind_int64(s, 3, k.zaman);
                        text(s, 4, k.tur);
                        text(s, 5, k.eski);
                        text(s, 6, k.yeni);
                    });
    }
    for (const SertifikaKaydi& k : b.certificates) {
        if (!error.isEmpty())
            break;
        error = run(
            "INSERT INTO sertifikalar (ID, domain, host, port, ek, denendi, sonuc, sunan, bitis, veren, "
            "adlar, guvenilir, ad_uyuyor) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
            [&](sqlite3_stmt* s) {
                sqlite3_bind_int(s, 1, k.ID);
                text(s, 2, k.domain);
                text(s, 3, k.host);
                sqlite3_bind_int(s, 4, k.port);
                sqlite3_bind_int(s, 5, k.ek ? 1 : 0);
                sqlite3_bind_int64(s, 6, k.denendi);
                sqlite3_bind_int(s, 7, k.sonuc);
                text(s, 8, k.sunan);
                sqlite3_bind_int64(s, 9, k.bitis);
                text(s, 10, k.veren);
                text(s, 11, k.adlar);
                sqlite3_bind_int(s, 12, k.guvenilir ? 1 : 0);
                sqlite3_bind_int(s, 13, k.ad_uyuyor ? 1 : 0);
            });
    }
    for (const Backup::CertificateSwitch& sw : b.certificate_switches) {
        if (!error.isEmpty())
            break;
        error = run("INSERT INTO sertifika_hatirlatma (ID, domain, acik) VALUES (?1, ?2, ?3)",
                    [&](sqlite3_stmt* s) {
                        sqlite3_bind_int(s, 1, sw.ID);
                        text(s, 2, sw.domain);
                        sqlite3_bind_int(s, 3, sw.acik);
                    });
    }
    // A failed COMMIT can leave the transaction open, so it takes the same way out as a failed
    // insert. The message is read before the ROLLBACK can replace it.
    if (error.isEmpty() && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    if (!error.isEmpty())
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

// The fresh database beside `database`: the template's schema, the app's own additions, the values.
QString make_fresh(const QString& fresh, const QString& template_db, const Backup& b) {
    // create_private refuses a path that exists, so what an interrupted restore left must go
    // first. The side files go too, because SQLite would take them for those of the new database.
    for (const QString& leftover : {fresh, fresh + u"-journal"_s, fresh + u"-wal"_s, fresh + u"-shm"_s})
        QFile::remove(leftover);
    if (!QFileInfo(template_db).isFile())
        return u"the app's template database %1 is missing"_s.arg(template_db);
    // Creating the file here gives it owner-only access; the open below does not ask SQLite to
    // create it.
    if (!sqlite_file::create_private(fresh))
        return u"cannot write %1"_s.arg(fresh);
    Connection from, to;
    QString error = from.open(template_db, SQLITE_OPEN_READONLY);
    if (error.isEmpty())
        error = to.open(fresh, SQLITE_OPEN_READWRITE);
    // The order matters: copy replaces the whole content of `to`, so it comes before migrate and
    // the values, and write_fresh needs its tables and columns to exist by then.
    if (error.isEmpty())
        error = sqlite_file::copy(from, to);
    if (error.isEmpty())
        error = QString::fromStdString(migrate(to.get()));
    if (error.isEmpty())
        error = write_fresh(to.get(), b);
    return error;
}

// Case and surrounding white space are evened out, so a key file ending in a newline still equals
// the 64 digits from the backup. A missing or unreadable file gives an empty array, which
// place_owner_key takes as a different key.
QByteArray owner_key_in(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(256).trimmed().toLower();
}

// The backup's owner key in place of the folder's; the folder's kept beside it when it differs.
QString place_owner_key(const QString& folder, const QByteArray& key, const QString& stamp) {
    const QString path = folder + u"/owner.key"_s;
    const QByteArray current = owner_key_in(path);
    if (current == key)
        return {};
    // The present file is moved away first because QFile::rename does not overwrite an existing
    // target.
    if (QFileInfo::exists(path) &&
        !QFile::rename(path, sqlite_file::unused_name(path + u".before-restore-"_s + stamp)))
        return u"the owner key could not be kept aside"_s;
    // The key is written to a side file and renamed once complete, so a short write does not leave
    // a truncated owner.key.
    const QString part = path + u".new"_s;
    QFile::remove(part);
    if (!sqlite_file::create_private(part))
        return u"cannot write %1"_s.arg(part);
    QFile file(part);
    // ExistingOnly stops Qt from creating the file itself, which would lose the owner-only mode
    // that create_private gave it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) || file.write(key) != key.size() ||
        !file.flush()) {
        QFile::remove(part);
        return u"cannot write %1"_s.arg(part);
    }
    file.close();
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return u"cannot write %1"_s.arg(path);
    }
    return {};
}

} // namespace

namespace backup {

// Returns an error text, the path of the kept copy and the kind of failure. The path is empty when
// no database existed or none had been kept yet; failures after the copy still carry it, so the
// caller can name it. `now` serves only to stamp the kept names.
Restored restore_database(const QString& source, const QString& database, const QString& template_db,
                          const QDateTime& now) {
    if (Checked checked = check_backup(source); !checked.error.isEmpty())
        return {checked.error, {}, checked.failure};
    if (sqlite_file::same_file(source, database))
        return {u"%1 is the database itself"_s.arg(source), {}, RestoreFailure::InUse};
    Backup b;
    {
        // The block closes the source as soon as it has been read; the later steps work from `b`
        // alone.
        Connection from;
        QString error = from.open(source, SQLITE_OPEN_READONLY);
        if (error.isEmpty())
            error = read_backup(from.get(), b);
        if (!error.isEmpty())
            return {
                u"%1 holds a value Vade does not accept, so nothing was restored: %2"_s.arg(source, error),
                {},
                RestoreFailure::RefusedValue};
    }
    const QString fresh = database + u".restoring"_s;
    if (QString e = make_fresh(fresh, template_db, b); !e.isEmpty()) {
        QFile::remove(fresh);
        return {u"the restore failed and the database is as it was: "_s + e, {}, RestoreFailure::NotWritten};
    }

    // The database copy and the replaced key share one stamp, so the files of one restore can be
    // matched by name.
    const QString stamp = now.toString(u"yyyyMMdd-HHmmss"_s);
    QString kept;
    // Without a database there is nothing to keep, and an empty file is made instead, because the
    // READWRITE open below does not create one.
    if (QFileInfo::exists(database)) {
        kept = sqlite_file::unused_name(database + u".before-restore-"_s + stamp);
        if (QString e = keep_copy(database, kept); !e.isEmpty()) {
            QFile::remove(fresh);
            return {u"the database could not be kept before the restore, so nothing was replaced: "_s + e,
                    {},
                    RestoreFailure::NotWritten};
        }
    } else if (!sqlite_file::create_private(database)) {
        QFile::remove(fresh);
        return {u"cannot write %1"_s.arg(database), {}, RestoreFailure::NotWritten};
    }
    QString error;
    {
        // The content is copied into the existing file under SQLite's locks instead of renaming
        // the fresh file over it, so other connections to `database` keep a valid file. Both
        // connections close with the block, before `fresh` is removed.
        Connection from, to;
        error = from.open(fresh, SQLITE_OPEN_READONLY);
        if (error.isEmpty())
            error = to.open(database, SQLITE_OPEN_READWRITE);
        if (error.isEmpty())
            error = sqlite_file::copy(from, to);
    }
    QFile::remove(fresh);
    if (!error.isEmpty())
        return {u"the restore failed and the database is as it was: "_s + error, kept,
                RestoreFailure::NotWritten};
    // The key comes after the records, so a failed copy leaves the old key in place. A failure
    // here does not undo the restore and is reported as KeyNotPlaced.
    if (!b.owner_key.isEmpty())
        if (QString e = place_owner_key(QFileInfo(database).absolutePath(), b.owner_key, stamp); !e.isEmpty())
            return {u"the records are restored, but "_s + e, kept, RestoreFailure::KeyNotPlaced};
    return {{}, kept};
}

} // namespace backup
