#pragma once

#include <QString>
#include <QtGlobal>

// The last check of one web certificate of a record, as kept in the table `sertifikalar`: the record's
// own name on port 443 (`ek` 0), or a host and port the user added to it (`ek` 1). Kept by the record's
// ID and name, as its registry history is.
struct SertifikaKaydi {
    enum Sonuc { Denenmedi = 0, Sunuldu = 1, Sertifikasiz = 2, Ulasilamadi = 3 };
    int ID = 0;
    QString domain;
    QString host;
    int port = 443;
    bool ek = false;
    qint64 denendi = 0; // seconds since 1970 UTC; 0 never
    int sonuc = Denenmedi;
    QString sunan;    // the host that served it: the name, or the name with "www." before it
    qint64 bitis = 0; // the certificate's end of validity, seconds since 1970 UTC
    QString veren;    // its issuer
    QString adlar;    // the names it covers, one a line
    bool guvenilir = false;
    bool ad_uyuyor = false;

    bool operator==(const SertifikaKaydi&) const = default;
};
