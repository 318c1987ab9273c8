#pragma once

#include "storage/hizmet_tablosu.h"

// A service record as the tests store it: registered on 2020-01-01 with "Registrar", no reminders,
// not on offer.
inline hizmetTablosu test_record(int hizmettur, const QString& name, const QString& expiry,
                                 int stored_days = 0) {
    hizmetTablosu r;
    r.hizmettur = hizmettur;
    r.domain = name;
    r.register_ = QStringLiteral("Registrar");
    r.bastarih = QStringLiteral("2020-01-01");
    r.bittarih = expiry;
    r.kalangunsayisi = stored_days;
    return r;
}
