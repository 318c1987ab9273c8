#pragma once

#include <QString>

// One service record: a domain (hizmettur 1) or a hosting account (any other value), one row of the
// table `hizmetler`, fields in column order.
struct hizmetTablosu {
    int ID = 0;
    int hizmettur = 0;
    QString domain;
    QString register_; // column `register`
    QString bastarih;  // "yyyy-MM-dd"
    QString bittarih;  // "yyyy-MM-dd"
    int kalangunsayisi = 0;
    int notification1ID = 0;
    int notification1Var = 0;
    int notification2ID = 0;
    int notification2Var = 0;
    int notification3ID = 0;
    int notification3Var = 0;
    int notification4ID = 0;
    int notification4Var = 0;
    int satisdurumu = 0; // column `satisdurum`

    bool operator==(const hizmetTablosu&) const = default;
};
