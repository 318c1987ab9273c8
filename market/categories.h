#pragma once

#include <QString>
#include <array>

// The category names per interface language; the index is the number that travels to and from the
// server. Entry 0 means that no category is chosen. The Turkish table is in Turkish alphabetical
// order, the others follow the English one, so one index names different categories across them.
using KategoriTablosu = std::array<QString, 21>;

extern const KategoriTablosu d_kategoriler_tr;
extern const KategoriTablosu d_kategoriler_en;
extern const KategoriTablosu d_kategoriler_es;
extern const KategoriTablosu d_kategoriler_fr;
extern const KategoriTablosu d_kategoriler_de;
extern const KategoriTablosu d_kategoriler_ru;

// The table of a language index: 0 Turkish, 1 English, 2 Spanish, 3 French, 4 German, 5 Russian;
// null for any other value.
const KategoriTablosu* kategori_tablosu(int dil);
