#pragma once

#include "lookup/domain_judgement.h"
#include "market/market_texts.h"
#include "market/offer_name.h"
#include "platform/date_picker.h"
#include "platform/scheduler.h"
#include "shell/exchange_lines.h"
#include "shell/process_context.h"
#include "shell/proof_lines.h"
#include "shell/refresh_lines.h"
#include "shell/undo_lines.h"
#include "storage/market_records.h"
#include "tracking/notification_manager.h"
#include "tracking/reminder_plan.h"
#include "tracking/reminder_reconcile.h"
#include "ui/tree.h"
#include "undo/record_deletion.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace yenileme {
class Yenileyici;
struct Karar;
} // namespace yenileme
namespace watch {
class CertificateChecker;
struct CertificateTexts;
} // namespace watch
struct CsvAktarimi;
struct SertifikaKaydi;
enum class Withdrawal;

// The screen's controller. Its instance fields are the screen's elements, bound by name when the
// screen is built; the shared state lives in the process context and outlives the controller. Its
// members are defined in the folder of the subsystem each belongs to.
class menuhareket {
public:
    menuhareket(ProcessContext& context, ui::Tree& screen, platform::Scheduler& scheduler,
                NotificationManager& notifications);
    menuhareket(const menuhareket&) = delete;
    menuhareket& operator=(const menuhareket&) = delete;
    ~menuhareket();

    // Runs once each time the screen has been built, before its first frame.
    void start_up();
    // Runs once per displayed frame.
    void frame();
    // Runs when the app quits.
    void on_quit();

    // How many upcoming evaluations have run on this screen (the front end waits for the first).
    int evaluations() const { return evaluations_; }

    // Start-up and storage.
    int DBdosya_kontrol() const;

    // Localization.
    void dil_degisimini_yap();
    void dilpaneli_kaydetbuton();

    // Evaluation of the service records.
    void hizmet_degerlendirme();
    void gecmis_hizmet_degerlendirme();
    void yaklasanhizmet_buton();
    void gecmishizmet_buton();

    // Navigation and alerts.
    void hareketebasla();
    void gerihareket();
    void panelleri_kapat();
    void menu_home_buton();
    void secim_paneligoster();
    void dep_geri_buton();
    void ce_dep_geri_buton();
    void menu_cikis_buton();
    void cikispaneli_vazgec();
    void programi_kapat();
    void uyari_goster(const QString& uyarimesaji);
    void uyaripaneli_kapat();
    void domainsorgula_beri_buton();
    void hep_geri_buton();
    void host_gun_paneli_geri_buton();
    void domaindetay_geri_buton();
    void domain_detay_geributon();
    void domainmarket_geri_buton();
    void dil_hakkinda_paneli_geributon();
    void yardim_geri_buton();
    void domainsonuclistele_paneli_tamam_buton();
    void menu_domainmarket_buton();
    void menu_dil_buton();
    void menu_yardim_buton();
    void menu_hakkinda_buton();
    // Contact links, the update action and push messaging.
    void telefonla_arama();
    void mail();
    void websitesi();
    void whatsup();
    void uygulama_guncelle_buton();
    // The address of a contact button that nothing on the desktop opens, shown to be copied instead.
    void iletisim_kopyala_buton();
    // The push client's handlers; they outlive any screen, so they reach only the log.
    static void OnTokenReceived(platform::Log& log, const QString& sender, const QString& token);
    static void OnMessageReceived(platform::Log& log, const QString& sender, const platform::PushMessage& e);

    // The front end reports that the device's back key went down; the next frame acts on it.
    void back_key_pressed() { back_key_down_ = true; }

    // Adding a record.
    void secimpaneli_domainbuton();
    void secimpaneli_hostingbuton();
    void domain_kaydet_buton();
    void hosting_kaydet_buton();

    // Detail panels, deletion and editing.
    void domain_detay_goster();
    void hosting_detay_goster();
    void hizmet_sil_buton();
    // Deletes these records (one or many): those on the market are withdrawn first; then the delete
    // can be undone for a few seconds.
    void kayitlari_sil(std::vector<hizmetTablosu> kayitlar);
    void silme_geri_al_buton();
    void silme_kaydi_tut_buton();
    void silme_teklifi_birak_buton();
    void domain_guncelle_buton();
    void hosting_guncelle_buton();

    // Date pickers.
    void kayittarihi_takvimi_ac();
    void bitistarihi_takvimi_ac();
    void hgp_kayittarihi_takvimi_ac();
    void hgp_bitistarihi_takvimi_ac();
    void dep_bitistarihi_takvimi_ac();

    // Domain lookups.
    void domainsorgula_buton();
    void invoke_domainsorgula();
    void tekrar_domain_sorgula_buton();
    void sertifika_ekle_buton();
    // What a re-query was asked for: the panel's opening, its record and the request's number.
    struct TekrarSorgu {
        int acilis = 0;
        int ID = 0;
        int no = 0;
    };
    // `istek`: the number of the lookup; an answer to any other is dropped.
    platform::Task domain_kontrol(QString domain, int istek);
    platform::Task tekrar_domain_kontrol(QString domain, TekrarSorgu istek);
    // Leaving the lookup panel cancels its lookup: the busy panel goes, and its answer opens nothing.
    void sorguyu_iptal_et();

    // Adding a pasted list of domains.
    void coklu_domain_ekle_buton();
    void coklu_domain_kaydet_buton();
    void domainliste_degerlendirme();
    platform::Task _domainliste_degerlendirme();
    // `calisma`: the run that asked; an answer for another is dropped.
    platform::Task coklu_domain_kontrol(QString domain, int calisma);

    // The scheduled refresh of the domains' dates (refresh/).
    void yenilemeyi_baslat();
    yenileme::Yenileyici* yenileyici() const { return yenileyici_.get(); }
    watch::CertificateChecker* sertifikaci() const { return sertifikaci_.get(); }
    // Exchanging the records with files: CSV export and import, the calendar of expiries.
    void menu_csv_disa_aktar_buton();
    void menu_csv_ice_aktar_buton();
    void menu_takvim_disa_aktar_buton();
    void csv_onayla_buton();
    void csv_vazgec_buton();
    // Reads the file and shows what importing it would do; false (after an alert) when it cannot be read.
    bool csv_onizle(const QString& path);
    // A confirmed import that has not yet stored its records and reminders.
    bool aktarim_suruyor() const;
    // Such an import while its names without dates are still being looked up.
    bool aktarim_sorguluyor() const;
    // How many names without dates the import shown in the preview would look up.
    int aktarim_bekleyen_sorgular() const;
    // Whether the last confirmed import stored its records.
    bool son_aktarim_yazildi() const { return son_aktarim_yazildi_; }

    // Brings the device's reminders in line with the records (reminders.db is derived from
    // manager.db): at start-up, after an import or a restore and after any failed schedule. False,
    // after one notice on screen, when some reminders could not be kept.
    bool hatirlatmalari_uzlastir();
    // Another process restored a backup: the window drops what it held and reads the records anew.
    void geri_yuklemeyi_izle();
    // Whether the last reconciliation left reminders missing.
    bool hatirlatmalar_eksik() const { return hatirlatmalar_eksik_; }

    // Market list and categories.
    void kategori_dropdown_doldur(int deger);
    QString kategori_bul(const QString& no) const;
    void server_domainlistesi_oku();
    platform::Task domainliste_oku();
    void liste_cevabi();

    // Market list sorting.
    void domainegore_sirala();
    void uzantiyagore_sirala();
    void kategoriyegore_sirala();
    void fiyatagore_sirala();

    // Offering a domain and withdrawing it.
    void satisakoyma_islemleri();
    // Opens the offer form for record `ID` unless a fresh market list already holds `name`.
    platform::Task satista_mi(QString name, int ID);
    void satisbilgileri_onayla_buton();
    void satisbilgileripaneli_geri_buton();
    void _insert_domain();
    platform::Task insertdomain(QString domain, QString uzanti, QString kategori, QString fiyat,
                                QString iletisim, int ID, int sirano);
    // An offer's answer, applied to the record and row it was asked for; `neden` is the alert of a
    // refusal whose reason the server told.
    void satis_cevabi(const QString& answer, int ID, int sirano, const QString& neden = {});

    // The proof of control in the sale-details panel: the record to publish, its copy and its check.
    void kanit_hazirla(const QString& name);
    void sbp_kopyala_buton();
    void sbp_kontrol_buton();
    // Asks the server whether `name` would be listed with this token; the answer goes to the panel
    // when it is still open for record `ID`.
    platform::Task kanit_kontrol_et(OfferName name, QString token, int ID);
    // The plain words for the server's answer to a check; empty for an answer the app does not know.
    QString kanit_cevap_metni(const QString& answer) const;
    void satistan_cikar();
    void satistancikar_onay_buton();
    void satistancikaronay_geri_buton();
    void _satistan_cikar();
    // Withdraws the offer of `domain`.`uzanti`; `done` learns how it ended.
    platform::Task domain_cikar(QString domain, QString uzanti, int neden,
                                std::function<void(Withdrawal)> done);
    // A withdrawal's end, applied to the record and row it was asked for.
    void cikarma_cevabi(Withdrawal sonuc, int ID, int sirano);
    // The contact text saved with the first offer goes back into the offer form.
    void kayitli_iletisimi_yukle();

private:
    ui::Element& element(QStringView name) const;
    void bind(QStringView button, void (menuhareket::*handler)());
    void show_count(ui::Element& label, int count);
    void apply_language();
    void show_storage_failure(const QString& what);
    // The days an evaluation counted are handed to the day writer right after the frame that shows
    // them; what its batches came to is looked at every frame.
    void gunleri_yaz();
    void gun_yazimlarina_bak(const std::vector<DayWriter::Outcome>& sonuclar);
    // The data folder's notices (shell/menuhareket_storage_notices.cpp): each shows once in the
    // window, logs one line and switches off what would write.
    void show_records_unknown(const QString& notice);
    void show_read_only(const QString& what);
    void show_damaged_records(const QString& what);
    void show_lost_reminders();
    // An owner key file that holds no key is set aside at start, and said so (market/).
    void show_owner_key_kept_aside();
    void disable_writing();
    void show_date(QDate today);
    void follow_the_date();
    void geri_tusu();
    void back_to_main(ui::Element& panel);
    void open_from_menu(ui::Element& panel, int state);
    bool baglanti_ac(const QString& adres);
    // Start-up's last step: asks the push client to check its dependencies and, if it can, to start.
    void push_kaydi();
    // An element of `panel`, so that a name that a list row also uses never reaches the row.
    ui::Element& element_in(const ui::Element& panel, QStringView name) const;
    void lookup_answer_reaction();
    // A registered name without a published expiry: the add-domain panel asks the user for the date.
    void tarihsiz_paneli_goster(bool tarihsiz);
    void tarihsiz_tarih_secimi();
    // The registrable name to look up of what the user typed; none, after an alert, when it must not
    // be sent. A text that is no name goes as typed, and the server refuses it.
    std::optional<QString> sorgulanacak_ad(const QString& typed);
    // A detail panel's name in Unicode, and its A-label beside it where the two differ.
    void ad_goster(ui::Element& shown, ui::Element& ascii_row, ui::Element& ascii, const QString& stored);
    void show_lookup(const std::array<ui::Element*, 5>& labels, const QString& domain,
                     const DomainKarari& karar);
    void takvim_ac(std::atomic<bool>& secildi, const ui::Element& alan);
    // The two dates typed or picked into a hosting panel, as stored ("yyyy-MM-dd"); an alert that
    // names the unreadable one and nothing when either cannot be read.
    std::optional<std::pair<QString, QString>> yazilan_tarihler(const ui::Element& bas,
                                                                const ui::Element& bit);
    // Market: one sort button's press; the arrows and accessible names of the four buttons.
    void sirala(int button, int& durum);
    void siralama_gostergesi();
    // Runs `step` once, `seconds` later, on this screen's scheduler.
    platform::Task sonra(double seconds, void (menuhareket::*step)());
    // The name of the record `secilenhizmetID` names; the empty text when there is none.
    QString secilen_domain() const;
    // The sale state and caption of row `sirano`, rewritten in place while it still shows record `ID`.
    void satir_durumu(int durum, int ID, int sirano);
    // Deleting: the next offer of a pending delete withdrawn, the delete carried out, the undo offered.
    void sonraki_teklifi_cek();
    platform::Task teklifi_cek(int ID, OfferName name);
    platform::Task teklifi_geri_koy(int ID, serverdomaintablosu offer);
    struct BekleyenSilme;
    void silmeyi_bitir(const BekleyenSilme& silme);
    platform::Task geri_alma_suresi(int silme);

    // The reminder toggles of one panel, slots 1 to 4.
    using Toggles = std::array<ui::Element*, reminders::kSlots>;
    // The lead-time rule on a panel's toggles; the toggles it drops are switched off on screen.
    reminders::LeadTimeResult sure_kurali_uygula(const Toggles& toggles, int R);
    reminders::Texts hatirlatma_metinleri(bool domain) const;
    QString kaydedildi_mesaji(bool shortened) const;
    QString eksik_hatirlatma_metni() const;
    // Whether the device holds any reminder (or cannot say): a rebuild words those anew.
    bool holds_reminders();
    // Carries out a reminder plan for record `ID`: cancels, schedules, stores the new identifiers.
    void plani_uygula(int ID, const reminders::Plan& plan);
    enum class SaveResult { Saved, Refused, InsertFailed };
    struct YeniKayit {
        bool domain = true;
        QString shown_name; // as in the panel: the reminders' title
        QString register_;
        QString bastarih;
        QString bittarih;
        int R = 0;
        reminders::Flags slots{}; // as left by the lead-time rule
        QString duplicate_alert;  // empty: a duplicate is skipped without a word
        bool elle = false;        // a domain's expiry picked by the user: the refresh never moves it
    };
    // The save of every add flow after its own checks and the lead-time rule: the name, duplicates,
    // the insert and the new record's reminders.
    SaveResult kaydet(const YeniKayit& kayit);
    // Schedules the reminders of the record just stored.
    void yeni_kaydin_hatirlatmalari(const YeniKayit& kayit);
    // One name's answer judged as a multi-domain add judges it, its values kept in the shared values;
    // a name that cannot be added is listed with its reason (and nothing is returned).
    std::optional<DomainKarari> sorgu_karari(const QString& domain, const QString& answer);
    // A multi-domain run: one name's answer judged, then saved or listed.
    bool coklu_domain_degerlendir(const QString& domain, const QString& answer);
    // The paced lookups of a run that `coklu_` describes: one name every 0.3 s.
    platform::Task sirali_sorgula(QStringList adlar);
    void coklu_ilerleme_goster();
    // Ends the run once every piece was handled and every answer has come.
    void coklu_bitir();
    // What a multi-domain add shows when its run has ended.
    void coklu_sonucu_goster(int added);
    // An import: the answer for one name without dates, and the store once every name was looked up.
    void aktarim_sorgusu(const QString& domain, const QString& answer);
    void aktarimi_yaz();
    platform::Task aktarimi_sakla(std::shared_ptr<const CsvAktarimi> aktarim);
    void aktarim_ilerlemesi(int line, std::size_t done, std::size_t total);
    void dosyaya_aktar(const QString& path, bool takvim);
    // Asks for a file; `chosen` runs only while this controller exists.
    void dosya_sec(platform::FileChooser::Purpose purpose, int title_line, const QString& suggested,
                   const QString& filter, void (menuhareket::*chosen)(const QString&));
    void aktarim_secildi(const QString& path) { csv_onizle(path); }
    void csv_secildi(const QString& path) { dosyaya_aktar(path, false); }
    void takvim_secildi(const QString& path) { dosyaya_aktar(path, true); }
    const QString& aktarim_metni(int line) const;
    // Opens a detail panel on the record `secilenhizmetID` names; the held copy, or none.
    const hizmetTablosu* ayrinti_ac(ui::Element& panel, int state, const Toggles& toggles);
    // After a written update: the reminders redone, the alert, the held copy refreshed, the lists.
    void guncellemeyi_bitir(const hizmetTablosu& written, bool domain, const QString& shown_name,
                            const reminders::LeadTimeResult& rule);

    // The refresh: an answer applied, a record added, a record opened in the detail panel.
    void yenileme_gosterildi(const yenileme::Karar& karar);
    void yenileme_eklendi(bool domain, bool elle);
    void yenileme_acildi(const hizmetTablosu& r);
    std::unique_ptr<yenileme::Yenileyici> yenileyici_;
    // Watching the registry and the web certificates: the interface language's lines by number; the
    // record's history of changes and its certificates on the domain detail panel; the daily checks,
    // what their answers change, the panel's switch and added host, and the reminders they call for.
    std::function<QString(int line)> izleme_satiri() const;
    void izlemeyi_goster(const hizmetTablosu& r);
    void sertifikalari_baslat();
    void sertifikalar_yazildi(const std::vector<SertifikaKaydi>& before);
    // The rows' certificate words anew; the IDs of the records whose words changed.
    std::vector<int> sertifika_isaretleri();
    void sertifika_satirlarini_yenile();
    std::optional<std::vector<veritabani::SertifikaAnahtari>> sertifika_anahtarlari();
    void sertifika_anahtarini_yaz(const hizmetTablosu& r);
    void sertifika_hatirlatmalarini_yenile(const hizmetTablosu& r,
                                           const std::vector<veritabani::SertifikaAnahtari>& switches);
    void toggle_dgp_sertifika();
    void sertifika_sil_buton(std::size_t slot);
    reminders::Derived sertifika_hatirlatmalari();
    watch::CertificateTexts sertifika_metinleri() const;
    std::unique_ptr<watch::CertificateChecker> sertifikaci_;

    ProcessContext& context_;
    SharedState& shared;
    veritabani& db;
    ui::Tree& screen_;
    platform::Scheduler& scheduler_;
    NotificationManager& notifications_;
    int evaluations_ = 0;
    bool evaluate_in_first_frame_ = false;
    // The first frame evaluated the records (with the database's write count then), and the next frame
    // has not ended: a market answer then need not evaluate them again while nothing was written.
    std::optional<qint64> first_evaluation_writes_;
    std::optional<qint64> answer_may_keep_evaluation_;
    // What the market panel says while it shows no offer: the list is on its way, the market is
    // empty, or no list came (no connection, a server error, an answer that is no list).
    enum class PazarDurumu { Yukleniyor, Listelendi, Bos, Ulasilamadi };
    PazarDurumu pazar_durumu_ = PazarDurumu::Yukleniyor;
    void pazar_durumunu_goster();
    QDate shown_date_;
    bool back_key_down_ = false;
    // The single lookup: the number of the last one asked for, whether it still runs, and its
    // answer until the next frame opens the add-domain panel with it. Nothing outside the lookup
    // reads them.
    int sorgu_no_ = 0;
    bool sorgu_suruyor_ = false;
    std::optional<DomainKarari> bulunan_;
    QString bulunan_ad_; // the name that lookup asked about
    // Each opening of a detail panel has its number, and so has each re-query and update from it.
    int acilis_no_ = 0;
    int tekrar_sorgu_no_ = 0;
    // The paced lookups in progress: the reminder choice as it stood when a multi-domain add started,
    // the names sent, the answers handled and those still waited for; what judges each answer and
    // what ends the run (a multi-domain add saves each name, an import stores all at the end).
    struct CokluCalisma {
        int no = 0; // given when its lookups start, from `coklu_no_`
        reminders::Flags toggles{};
        int names = 0;
        int checked = 0;
        int outstanding = 0;
        bool pieces_done = false;
        std::function<void(const QString& domain, const QString& answer)> judge;
        std::function<void()> finish;
    };
    std::optional<CokluCalisma> coklu_;
    int coklu_no_ = 0;
    // The import shown in the preview or confirmed; shared so that the header needs no definition.
    std::shared_ptr<CsvAktarimi> aktarim_;
    // A delete whose offers are being withdrawn: its records, the next to look at, those whose offer
    // stays on the market, and the offers withdrawn, by record.
    struct BekleyenSilme {
        std::vector<hizmetTablosu> kayitlar;
        std::size_t sonraki = 0;
        std::vector<int> cekilemeyen;
        std::unordered_map<int, serverdomaintablosu> teklifler;
    };
    std::optional<BekleyenSilme> bekleyen_silme_;
    // The last delete, while it can be undone; each delete has its own number, so that the end of an
    // earlier one's time leaves a later one's undo in place.
    std::vector<undo::DeletedRecord> son_silinen_;
    int silme_no_ = 0;
    bool son_aktarim_yazildi_ = false;
    bool hatirlatmalar_eksik_ = false;
    bool reconcile_in_first_frame_ = false;
    // The days the last evaluation counted that differ from the stored ones, not written yet.
    std::vector<veritabani::GunYazimi> bekleyen_gunler_;
    // Writes fail (a read-only folder): the records are shown as computed, never written.
    bool salt_okunur_ = false;
    // A read of the records failed (a damaged file): later evaluations do not try again.
    bool kayitlar_okunamadi_ = false;
    // Expires with this controller: an answer that comes after a rebuild finds it gone.
    std::shared_ptr<int> canli_ = std::make_shared<int>(0);
    // The sort button that ordered the list last (-1: the server's order) and whether descending.
    int son_siralama_ = -1;
    bool son_siralama_azalan_ = false;
    // The category number of each option of `d_kategoriler`, in the options' order.
    std::array<int, 21> kategori_numaralari_{};

public:
    // Instance fields: elements of this screen.
    ui::Element& temelpanel;
    ui::Element& versiyon;
    ui::Element& gununtarihi_text;
    ui::Element& yanpanel;
    ui::Element& dil;
    ui::Element& nedenler;
    ui::Element& sbp_iletisim;
    ui::Element& d_kategoriler;
    ui::Element& sbp_domain;
    ui::Element& sbp_fiyat;
    ui::Element& satisbilgileripaneli;
    ui::Element& satistancikaronay_paneli;
    ui::Element& yaklasanislemsayisi;
    ui::Element& gecmisislemsayisi;
    ui::Element& toplamdomainsayisi;
    ui::Element& toplamhostingsayisi;
    ui::Element& kayityok_uyarisi;
    ui::Element& veritabani_uyarisi;
    ui::Element& image_yak_fat;
    ui::Element& image_gec_fat;
    ui::Element& host_kayittarihi;
    ui::Element& host_bitistarihi;
    ui::Element& hgp_bastarih;
    ui::Element& hgp_bittarih;
    ui::Element& secimpaneli;
    ui::Element& domainsorgulapaneli;
    ui::Element& domain_eklepaneli;
    ui::Element& coklu_domain_eklepaneli;
    ui::Element& hosting_eklepaneli;
    ui::Element& hosting_gun_paneli;
    ui::Element& domaindetaypaneli;
    ui::Element& domainmarket_paneli;
    ui::Element& dilpaneli;
    ui::Element& yardimpaneli;
    ui::Element& hakkindapaneli;
    ui::Element& domainsonuclistele_paneli;
    ui::Element& kullaniciuyaripaneli;
    ui::Element& kullaniciuyaripaneli_mesaj;
    ui::Element& islemdevamediyor_paneli;
    ui::Element& cikispaneli;
    ui::Element& host_isim;
    ui::Element& toggle_host_3gun;
    ui::Element& toggle_host_7gun;
    ui::Element& toggle_host_15gun;
    ui::Element& toggle_host_30gun;
    ui::Element& host_kayityeri;
    ui::Element& dep_domain;
    ui::Element& dep_register;
    ui::Element& dep_bastarih;
    ui::Element& dep_bittarih;
    ui::Element& dep_kalangun;
    ui::Element& dep_tarihsiz_paneli;
    ui::Element& toggle_3gun;
    ui::Element& toggle_7gun;
    ui::Element& toggle_15gun;
    ui::Element& toggle_30gun;
    ui::Element& dgp_domain;
    ui::Element& dgp_register;
    ui::Element& dgp_bastarih;
    ui::Element& dgp_bittarih;
    ui::Element& dgp_kalangunsayisi;
    ui::Element& dgp_durum;
    ui::Element& dgp_ascii_satiri;
    ui::Element& dgp_ascii;
    ui::Element& toggle_dgp_3gun;
    ui::Element& toggle_dgp_7gun;
    ui::Element& toggle_dgp_15gun;
    ui::Element& toggle_dgp_30gun;
    ui::Element& hgp_isim;
    ui::Element& hgp_kayitfirmasi;
    ui::Element& hgp_kalangunsayisi;
    ui::Element& toggle_hgp_3gun;
    ui::Element& toggle_hgp_7gun;
    ui::Element& toggle_hgp_15gun;
    ui::Element& toggle_hgp_30gun;
    ui::Element& domain; // the lookup panel's input
    ui::Element& cokluliste;
    ui::Element& toggle_ce_3gun;
    ui::Element& toggle_ce_7gun;
    ui::Element& toggle_ce_15gun;
    ui::Element& toggle_ce_30gun;
    ui::Element& islemdevam_ilerleme;
    ui::Element& csv_onizleme_paneli;
    ui::Element& cop_ozet;
    ui::Element& cop_hatalar;
    ui::Element& silme_geri_al_paneli;
    ui::Element& silme_geri_al_metni;
    ui::Element& silme_geri_al_buton_;
    ui::Element& silme_secim_paneli;

    // Sort toggles of the market buttons: 0 the next press sorts ascending, 1 descending.
    int domainegore_sirala_durum = 0;
    int uzantiyagore_sirala_durum = 0;
    int kategoriyegore_sirala_durum = 0;
    int fiyatagore_sirala_durum = 0;

    bool mobilizin = false;
    bool menuacik = false;
    domaintablosuClass serverdomainlistesi;

    // Stored texts of the current language: reminder texts and alert messages, by their number.
    std::array<QString, 10> not_text;
    std::array<QString, 21> uyari;
    // A record that could not be stored when it was added.
    QString kayit_hatasi;
    // How far a multi-domain run has come: "%1 / %2".
    QString ilerleme_metni;
    // A multi-domain run's "%1 added" and its reasons for a name given twice and one already stored.
    QString coklu_eklendi_metni;
    QString coklu_tekrar_metni;
    QString coklu_kayitli_metni;
    // "%1" typed into a date field could not be read; "%2" is an example in the form it reads.
    QString tarih_okunamadi_metni;
    // The market's texts of resource lines 111 to 119, by `market_texts`.
    std::array<QString, market_texts::kCount> pazar_metni;
    // The detail panel's words for the registry status, lines refresh_lines::kActive onwards.
    std::array<QString, refresh_lines::kPanelWordCount> durum_sozleri;
    // The texts of the CSV and calendar exchange: resource lines `exchange_lines::kFirst` on, then
    // `exchange_lines::kLaterFirst` on.
    std::array<QString, exchange_lines::kCount + exchange_lines::kLaterCount> aktarim_metinleri;
    // The texts of deleting with undo and of the withdrawal's answers, from `undo_lines::kFirst` on.
    std::array<QString, undo_lines::kCount> geri_alma_metinleri;
    // The texts of the proof of control, from `proof_lines::kFirst` on.
    std::array<QString, proof_lines::kCount> kanit_metinleri;
    // The record the sale-details panel shows, as it was made for its name.
    QString kanit_kaydi_;
    // The date picker's locale and button captions in the current language.
    platform::DatePickerWords takvim_sozleri;
};
