#pragma once

#include <QString>
#include <array>

inline constexpr int kKategoriSayisi = 21;

// The category names per interface language; the index is the category's number, the same in every
// language, on the wire and in storage (the English order). Entry 0 means that no category is chosen.
using KategoriTablosu = std::array<QString, kKategoriSayisi>;

extern const KategoriTablosu d_kategoriler_tr;
extern const KategoriTablosu d_kategoriler_en;
extern const KategoriTablosu d_kategoriler_es;
extern const KategoriTablosu d_kategoriler_fr;
extern const KategoriTablosu d_kategoriler_de;
extern const KategoriTablosu d_kategoriler_ru;

// The table of a language index: 0 Turkish, 1 English, 2 Spanish, 3 French, 4 German, 5 Russian;
// null for any other value.
const KategoriTablosu* kategori_tablosu(int dil);

// The category numbers in the order the drop-down of a language lists them, entry 0 first: Turkish
// in Turkish alphabetical order, the others by number.
using KategoriSirasi = std::array<int, kKategoriSayisi>;
const KategoriSirasi& kategori_sirasi(int dil);

// The name of category `no` in language `dil`; the empty text for a number outside 0-20 or an
// unknown language.
QString kategori_adi(int dil, int no);
