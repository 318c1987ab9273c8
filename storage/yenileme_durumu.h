#pragma once

#include <QString>
#include <QtGlobal>

// What the scheduled refresh knows of one record, kept in a table of its own beside `hizmetler` so
// that the records' own columns keep their meaning.
struct YenilemeDurumu {
    int ID = 0;
    bool elle = false;       // dates typed by hand: a refresh never overwrites them
    qint64 dogrulandi = 0;   // when the registry last confirmed the dates, seconds since 1970 UTC; 0 never
    qint64 denendi = 0;      // when a refresh last asked for it, answered or not
    QString onceki_bittarih; // the expiry before a renewal, kept until the user opens the record
    bool birakildi = false;  // the registry reports the name as not registered any more
    QString durumlar;        // the registry's status values, one a line
    QString silinme;         // "yyyy-MM-dd": when the registry may release the name; empty when not given
    // What the registry said at the last answer, so that the next one can be compared with it; empty
    // until an answer gave it.
    QString kayitci;        // the registrar
    QString isimsunuculari; // the name servers, one a line
    QString dnssec;         // "signed", "unsigned"
    QString kayit_bitis;    // the expiry "yyyy-MM-dd", also when the record keeps another date

    bool operator==(const YenilemeDurumu&) const = default;
};
