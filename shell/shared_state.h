#pragma once

#include "shell/displayed_values.h"
#include "storage/domainsonuc_listesi.h"
#include "storage/hizmet_tablosu.h"
#include "storage/market_records.h"
#include "storage/record_list.h"
#include "storage/yenileme_durumu.h"
#include "ui/row_array.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <atomic>
#include <optional>
#include <unordered_map>
#include <vector>

using ui::RowArray;

// The controller's shared state: one set of values per process, through which the flows talk to each
// other. It survives screen rebuilds. A command (int) or flag is raised by its writer and reset by the
// step that acts on it.
struct SharedState {
    explicit SharedState(QDateTime created) : selectedDate(std::move(created)) {}

    QString dosyayolu;
    QString server_cevap;
    // The records as last evaluated, in the order of days left; the listed are a part of them.
    RecordList hizmetler;
    std::vector<hizmetTablosu> eldekihizmet;
    RecordList listelenecekhizmetler;
    std::vector<domainListesi> domainler;
    std::vector<domainsonucListesi> domainsonuc;

    // Written by the date picker's thread before it raises one of the four flags (release); read by
    // the frame step after it sees the flag (acquire).
    QDateTime selectedDate;
    std::atomic<bool> kayittarih_secildi{false};
    std::atomic<bool> bitistarih_secildi{false};
    std::atomic<bool> hgp_kayittarih_secildi{false};
    std::atomic<bool> hgp_bitistarih_secildi{false};
    // The expiry of a registered name whose registry publishes none, picked on the add-domain panel.
    std::atomic<bool> dep_bitistarih_secildi{false};

    int secilenhizmetID = 0;
    int gosterilenpanel = 0;
    int islemtipi = 0;
    int domain_listele_emri = 0;
    int domainsonuc_listele_emri = 0;
    int listesil_emri = 0;
    int domaintiklandi = 0;
    int hostingtiklandi = 0;
    int listele_emri = 0;
    int dildegeri = 0;
    int satisakoy_tiklandi = 0;
    int domainsonuc_listesil_emri = 0;
    int satistancikar_tiklandi = 0;
    int tiklanan_hizmet_no = 0;
    int domain_listesil_emri = 0;
    int domainsayisi = 0;
    int hostingsayisi = 0;
    QString registerer;
    QString bas_tarih;
    QString bit_tarih;
    int kalangunsayisi = 0;
    int server_fonk_no = 0;
    bool domain_sorgu_cevap = false;
    bool server_cevap_durum = false;

    QString t_bitistarihi;
    QString t_kalangunsayisi;
    QString t_satisakoy;
    QString t_satistancikar;
    QString t_iletisim;
    QString t_uyari;
    QString t_kanitsiz; // the mark of an offer whose holder was never proven
    QString t_sureuyarisi;
    // Kinds, reasons, dates and prices as the interface language shows them.
    DisplayedValues gosterim;

    // The scheduled refresh: each record's state by ID, and what a row says of it ("renewed", "not
    // renewed yet", "released") in the current language.
    std::unordered_map<int, YenilemeDurumu> yenileme;
    std::array<QString, 3> t_yenileme_isareti;
    // What a row says of its record's web certificate, by record ID, when it ends before the record
    // (or has ended); written by the certificate checks.
    std::unordered_map<int, QString> sertifika_isareti;

    // The row arrays of the service, market and lookup-result list views; absent until their first build.
    std::optional<RowArray> elemanlar;
    std::optional<RowArray> domainelemanlar;
    std::optional<RowArray> domainsonucelemanlar;
};
