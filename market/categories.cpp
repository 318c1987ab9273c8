#include "market/categories.h"

using namespace Qt::StringLiterals;

// In the English order, like every table: one number names one category in every language.
const KategoriTablosu d_kategoriler_tr = {
    u""_s,        u"Aksesuar"_s, u"İlan"_s,   u"Hayvanlar"_s, u"E-Ticaret"_s, u"Eğitim"_s, u"Moda"_s,
    u"Finans"_s,  u"Oyun"_s,     u"Hediye"_s, u"Sağlık"_s,    u"Tatil"_s,     u"Çocuk"_s,  u"Haber"_s,
    u"Sipariş"_s, u"Emlak"_s,    u"Hizmet"_s, u"Spor"_s,      u"Teknoloji"_s, u"Araç"_s,   u"Diğer"_s,
};

const KategoriTablosu d_kategoriler_en = {
    u""_s,           u"Accessory"_s, u"Advertisement"_s, u"Animals"_s,     u"E-Commerce"_s, u"Education"_s,
    u"Fashion"_s,    u"Finance"_s,   u"Game"_s,          u"Gift"_s,        u"Health"_s,     u"Holiday"_s,
    u"Kid"_s,        u"News"_s,      u"Order"_s,         u"Real Estate"_s, u"Service"_s,    u"Sport"_s,
    u"Technology"_s, u"Vehicle"_s,   u"Other"_s,
};

const KategoriTablosu d_kategoriler_es = {
    u""_s,
    u"Accesorio"_s,
    u"Publicidad"_s,
    u"Animales"_s,
    u"Comercio electrónico"_s,
    u"Educación"_s,
    u"Moda"_s,
    u"Finanzas"_s,
    u"Juego"_s,
    u"Regalo"_s,
    u"Salud"_s,
    u"Vacaciones"_s,
    u"Niño"_s,
    u"Noticias"_s,
    u"Pedido"_s,
    u"Bienes inmuebles"_s,
    u"Servicio"_s,
    u"Deporte"_s,
    u"Tecnología"_s,
    u"Vehículo"_s,
    u"Otro"_s,
};

const KategoriTablosu d_kategoriler_fr = {
    u""_s,           u"Accessoire"_s, u"Publicité"_s, u"Animaux"_s,     u"E-Commerce"_s,
    u"Éducation"_s,  u"Mode"_s,       u"Finance"_s,   u"Jeu"_s,         u"Cadeau"_s,
    u"Santé"_s,      u"Vacances"_s,   u"Enfant"_s,    u"Actualités"_s,  u"Commande"_s,
    u"Immobilier"_s, u"Service"_s,    u"Sport"_s,     u"Technologie"_s, u"Véhicule"_s,
    u"Autre"_s,
};

const KategoriTablosu d_kategoriler_de = {
    u""_s,           u"Accessoire"_s, u"Werbung"_s,  u"Tiere"_s,       u"E-Commerce"_s,
    u"Bildung"_s,    u"Mode"_s,       u"Finanzen"_s, u"Spiel"_s,       u"Geschenk"_s,
    u"Gesundheit"_s, u"Urlaub"_s,     u"Kind"_s,     u"Nachrichten"_s, u"Bestellung"_s,
    u"Immobilien"_s, u"Service"_s,    u"Sport"_s,    u"Technologie"_s, u"Fahrzeug"_s,
    u"Sonstiges"_s,
};

const KategoriTablosu d_kategoriler_ru = {
    u""_s,
    u"Аксессуар"_s,
    u"Реклама"_s,
    u"Животные"_s,
    u"Электронная коммерция"_s,
    u"Образование"_s,
    u"Мода"_s,
    u"Финансы"_s,
    u"Игра"_s,
    u"Подарок"_s,
    u"Здоровье"_s,
    u"Праздник"_s,
    u"Малыш"_s,
    u"Новости"_s,
    u"Заказ"_s,
    u"Недвижимость"_s,
    u"Сервис"_s,
    u"Спорт"_s,
    u"Технологии"_s,
    u"Транспорт"_s,
    u"Другое"_s,
};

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
    return dil == 0 ? turkish : by_number;
}

QString kategori_adi(int dil, int no) {
    const KategoriTablosu* table = kategori_tablosu(dil);
    return table && no >= 0 && no < kKategoriSayisi ? (*table)[no] : QString();
}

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
