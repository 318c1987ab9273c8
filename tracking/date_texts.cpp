/*
 * Cuts both date forms by fixed positions; mid clips past the end, so an empty text becomes "--".
 */
#include "tracking/date_texts.h"

using namespace Qt::StringLiterals;

QString gosterilen_tarih(const QString& saklanan) {
    return saklanan.mid(8, 2) + u"-"_s + saklanan.mid(5, 2) + u"-"_s + saklanan.mid(0, 4);
}

QString saklanan_tarih(const QString& gosterilen) {
    return gosterilen.mid(6, 4) + u"-"_s + gosterilen.mid(3, 2) + u"-"_s + gosterilen.mid(0, 2);
}
