#pragma once

#include <QString>
#include <optional>
#include <vector>

// One offer as the server sends it; keys of the JSON object are the field names.
struct serverdomaintablosu {
    int id = 0;
    QString domain;
    QString uzanti;
    QString kategori; // decimal category index
    QString fiyat;
    QString iletisim;
    QString neden;     // decimal reason code
    QString dogrulama; // how the holder was proven: "2" DNSSEC, "1" DNS, "0" never; empty from older servers
};

// The server's list, as the value of the key "serverdomainler".
struct domaintablosuClass {
    std::vector<serverdomaintablosu> serverdomainler;
};

// One offer of the local market listing, its category already named in the interface language.
struct domainListesi {
    int ID = 0;
    QString domain;
    QString uzanti;
    QString kategori;
    QString fiyat;
    QString iletisim;
    int neden = 0;
    bool kanitsiz = false; // listed before the market asked for proof of control, and never proven
};
