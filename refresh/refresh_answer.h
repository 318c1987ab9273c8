#pragma once

#include "storage/hizmet_tablosu.h"
#include "storage/yenileme_durumu.h"
#include "watch/registry_changes.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace yenileme {

// What one refresh answer means for a record.
enum class Sonuc {
    Yenilendi, // a later expiry: the record takes the registry's dates and registrar
    Ayni,      // the dates stand; the registry's status is kept
    Birakildi, // the registry knows the name no more ("0"); nothing is deleted
    Hata,      // no usable answer ("hata", nothing, or text that cannot be cut): ask again later
};

struct Karar {
    Sonuc sonuc = Sonuc::Hata;
    hizmetTablosu kayit;  // the record as it is to be written (changed only when renewed)
    YenilemeDurumu durum; // the state as it is to be written
    // What changed at the registry since its last answer (a registered name's answer only).
    std::vector<watch::RegistryChange> degisiklikler;
};

// Judges the server's answer to the lookup of `kayit` at `simdi`. A renewal keeps the expiry it
// replaced for the row, the first one when the record was renewed again before the user opened it.
// The state keeps what the registry said (registrar, name servers, signing, expiry) for the next
// answer to be compared with.
Karar yanit_karari(const hizmetTablosu& kayit, const YenilemeDurumu& durum, const QString& cevap,
                   const QDateTime& simdi);

} // namespace yenileme
