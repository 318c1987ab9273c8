#pragma once

#include <QString>
#include <QtGlobal>

// One change the registry reported for a record, as kept in the table `gecmis`. `tur` is a fixed word
// of the kinds the refresh compares (see watch/registry_changes.h); the values are as the registry
// gave them, shown in the interface language only when read.
struct GecmisKaydi {
    qint64 kimlik = 0; // the row's number, given when it is written
    int ID = 0;
    QString domain;
    qint64 zaman = 0; // seconds since 1970 UTC
    QString tur;
    QString eski;
    QString yeni;

    bool operator==(const GecmisKaydi&) const = default;
};
