#pragma once

#include "storage/gecmis_kaydi.h"
#include "storage/hizmet_tablosu.h"
#include "storage/yenileme_durumu.h"

#include <QString>
#include <vector>

// What changed at the registry between two answers for one record. Nothing here knows the screen or
// the device; the refresh keeps each change in the record's history and notifies the ones that matter.
namespace watch {

// The fixed words of `GecmisKaydi::tur`.
inline const QString kRegistrar = QStringLiteral("registrar");
inline const QString kNameServers = QStringLiteral("nameservers");
inline const QString kStatusAdded = QStringLiteral("status_added");
inline const QString kStatusRemoved = QStringLiteral("status_removed");
inline const QString kSigning = QStringLiteral("dnssec");
inline const QString kExpiryEarlier = QStringLiteral("expiry_earlier");

struct RegistryChange {
    QString tur;
    QString eski;
    QString yeni;
    bool operator==(const RegistryChange&) const = default;
};

// The changes from `onceki` (the state before the answer) to `sonraki` (the state the answer gives,
// registered) for `kayit`, one per registrar, name server set, status value, signing and earlier
// expiry. A value seen for the first time is no change: an app that has just learned to keep it, or
// a record just added, says nothing of it. An earlier expiry is measured from the registry's last
// one, else from the record's own date when the registry gave that.
std::vector<RegistryChange> registry_changes(const YenilemeDurumu& onceki, const YenilemeDurumu& sonraki,
                                             const hizmetTablosu& kayit);

// Whether the change is one to tell the user of at once: another registrar, other name servers, a
// transfer lock removed, a hold set, an earlier expiry.
bool notifies(const RegistryChange& change);

} // namespace watch
