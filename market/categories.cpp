/*
 * Holds the category names of six languages and the order in which a list shows them. A category
 * is known by its number, which is the index into each table; the order arrays turn a list
 * position into that number. Moving an entry in one table therefore gives a number a different
 * meaning in that language only.
 */
#include "market/categories.h"

using namespace Qt::StringLiterals;

// In the English order, like every table: one number names one category in every language. Each is
// named as a shop or a directory of that language names a section: mostly in the plural.
const KategoriTablosu d_kategoriler_tr = {
    u""_s,          u"Aksesuarlar"_s, u"İlanlar"_s,    u"Hayvanlar"_s, u"E-ticaret"_s, u"Eğitim"_s,
    u"Moda"_s,      u"Finans"_s,      u"Oyunlar"_s,    u"Hediyeler"_s, u"Sağlık"_s,    u"Tatil"_s,
    u"Çocuklar"_s,  u"Haberler"_s,    u"Siparişler"_s, u"Emlak"_s,     u"Hizmetler"_s, u"Spor"_s,
    u"Teknoloji"_s, u"Araçlar"_s,     u"Diğer"_s,
};

// The numbering follows this table: alphabetical, with "Other" last at 20. That is why listing by
// number reads alphabetically in English.
const KategoriTablosu d_kategoriler_en = {
    u""_s,           u"Accessories"_s, u"Advertising"_s, u"Animals"_s,     u"E-commerce"_s, u"Education"_s,
    u"Fashion"_s,    u"Finance"_s,     u"Games"_s,       u"Gifts"_s,       u"Health"_s,     u"Holidays"_s,
    u"Kids"_s,       u"News"_s,        u"Orders"_s,      u"Real estate"_s, u"Services"_s,   u"Sports"_s,
    u"Technology"_s, u"Vehicles"_s,    u"Other"_s,
};

// A table with too few entries still compiles, and the missing ones at its end become empty names.
// A new category needs an entry at the same place in every table.
const KategoriTablosu d_kategoriler_es = {
    u""_s,
    u"Accesorios"_s,
    u"Publicidad"_s,
    u"Animales"_s,
    u"Comercio electrónico"_s,
    u"Educación"_s,
    u"Moda"_s,
    u"Finanzas"_s,
    u"Juegos"_s,
    u"Regalos"_s,
    u"Salud"_s,
    u"Vacaciones"_s,
    u"Niños"_s,
    u"Noticias"_s,
    u"Pedidos"_s,
    u"Inmobiliaria"_s,
    u"Servicios"_s,
    u"Deportes"_s,
    u"Tecnología"_s,
    u"Vehículos"_s,
    u"Otros"_s,
};

const KategoriTablosu d_kategoriler_fr = {
    u""_s,           u"Accessoires"_s, u"Publicité"_s, u"Animaux"_s,     u"E-commerce"_s,
    u"Éducation"_s,  u"Mode"_s,        u"Finance"_s,   u"Jeux"_s,        u"Cadeaux"_s,
    u"Santé"_s,      u"Vacances"_s,    u"Enfants"_s,   u"Actualités"_s,  u"Commandes"_s,
    u"Immobilier"_s, u"Services"_s,    u"Sports"_s,    u"Technologie"_s, u"Véhicules"_s,
    u"Autres"_s,
};

// Number 15 is "Immobilien" here, "Real estate" in English and "Emlak" in Turkish.
const KategoriTablosu d_kategoriler_de = {
    u""_s,
    u"Accessoires"_s,
    u"Werbung"_s,
    u"Tiere"_s,
    u"E-Commerce"_s,
    u"Bildung"_s,
    u"Mode"_s,
    u"Finanzen"_s,
    u"Spiele"_s,
    u"Geschenke"_s,
    u"Gesundheit"_s,
    u"Urlaub"_s,
    u"Kinder"_s,
    u"Nachrichten"_s,
    u"Bestellungen"_s,
    u"Immobilien"_s,
    u"Dienstleistungen"_s,
    u"Sport"_s,
    u"Technologie"_s,
    u"Fahrzeuge"_s,
    u"Sonstiges"_s,
};

const KategoriTablosu d_kategoriler_ru = {
    u""_s,
    u"Аксессуары"_s,
    u"Реклама"_s,
    u"Животные"_s,
    u"Электронная коммерция"_s,
    u"Образование"_s,
    u"Мода"_s,
    u"Финансы"_s,
    u"Игры"_s,
    u"Подарки"_s,
    u"Здоровье"_s,
    u"Отдых"_s,
    u"Дети"_s,
    u"Новости"_s,
    u"Заказы"_s,
    u"Недвижимость"_s,
    u"Услуги"_s,
    u"Спорт"_s,
    u"Технологии"_s,
    u"Транспорт"_s,
    u"Другое"_s,
};

// The index is the position in the list and the value is the category number: in Turkish, position
// 2 holds 19, "Araçlar". Each number from 0 to 20 must occur exactly once, or a category is lost
// or shown twice. Both arrays are static, so the returned reference stays valid.
const KategoriSirasi& kategori_sirasi(int dil) {
    // Turkish alphabetical order, "Diğer" (other) last, as the Turkish list has always shown them.
    static const KategoriSirasi turkish = {0,  1, 19, 12, 5,  15, 4,  7,  13, 3, 9,
                                           16, 2, 6,  8,  10, 14, 17, 11, 18, 20};
    static const KategoriSirasi by_number = [] {
        KategoriSirasi order{};
        for (int i = 0; i < kKategoriSayisi; ++i)
            order[i] = i;
        return order;
    }();
    // An unknown language also gets the order by number, whereas its name table is null.
    return dil == 0 ? turkish : by_number;
}

// Number 0 also gives an empty text, so an empty result does not tell "none chosen" from an
// unknown number or language. For example, language 4 with number 15 gives "Immobilien", and
// language 6 gives nothing.
QString kategori_adi(int dil, int no) {
    const KategoriTablosu* table = kategori_tablosu(dil);
    return table && no >= 0 && no < kKategoriSayisi ? (*table)[no] : QString();
}

// The pointer refers to a global table, so the caller must not delete it.
const KategoriTablosu* kategori_tablosu(int dil) {
    switch (dil) {
    case 0:
        return &d_kategoriler_tr;
    case 1:
        return &d_kategoriler_en;
    case 2:
        return &d_kategoriler_es;
    case 3:
        return &d_kategoriler_fr;
    case 4:
        return &d_kategoriler_de;
    case 5:
        return &d_kategoriler_ru;
    default:
        return nullptr;
    }
}
