/*
 * Checks the market's rules straight through their functions, with no application or frame loop
 * running: sorting offers, splitting names into offer fields, naming and ordering categories, and
 * keeping the owner key and the contact text on disk. The sort tests build offers from plain
 * strings, let sort_offers reorder the vector in place and read one column back as the result. The
 * key and contact tests use real files in temporary folders, so a second call on the same folder
 * shows what was kept by the first. Key tests share a folder and a recording log through their
 * fixture, and their order of writes and calls matters because each call may change the folder.
 */
#include "fakes.h"
#include "market/categories.h"
#include "market/contact_file.h"
#include "market/market_sort.h"
#include "market/offer_name.h"
#include "market/owner_key.h"
#include "shell/localizations.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Only the fields a sort key can read are parameters; the rest get fixed values.
domainListesi offer(const QString& domain, const QString& uzanti, const QString& kategori,
                    const QString& fiyat) {
    // The values are positional and must follow the member order of domainListesi. Several
    // neighbouring members are strings, so two swapped arguments would still compile and only show
    // up as odd sort results.
    return domainListesi{0, domain, uzanti, kategori, fiyat, u"x"_s, 0};
}

// The member pointer picks the field to read, so one helper can report the order by price, by
// domain or by any other string member.
QStringList column(const std::vector<domainListesi>& offers, QString domainListesi::*field) {
    QStringList out;
    for (const domainListesi& o : offers)
        out.append(o.*field);
    return out;
}

// Each value is put in all four text fields, so the same list can be sorted by any key. Whichever
// field the sort looks at, reading the prices back gives the resulting order.
QStringList sorted(QStringList values, SiralamaAnahtari key, bool descending, int dil = 1) {
    std::vector<domainListesi> offers;
    for (const QString& v : values)
        offers.push_back(offer(v, v, v, v));
    sort_offers(offers, key, descending, QCollator(Localizations::locale(dil)));
    return column(offers, &domainListesi::fiyat);
}

TEST(MarketSort, PricesCompareAsWholeNumbersAndOthersComeLastInTextOrder) {
    struct Case {
        const char* what;
        QStringList prices;
        bool descending;
        QStringList expected;
    };
    // In the mixed case 7 is the only price that counts as a number. 2147483648 is one above the
    // 32-bit maximum, so it sorts as text, where it falls between 12.5 and Ask, and the empty
    // price is the first of the texts. Numbers come first only in ascending order: descending
    // reverses the whole list, so call me and Ask then stand before 9 and 7.
    const Case cases[] = {
        {"numeric, not text order", {u"100"_s, u"20"_s, u"3"_s}, false, {u"3"_s, u"20"_s, u"100"_s}},
        {"descending", {u"20"_s, u"100"_s, u"3"_s}, true, {u"100"_s, u"20"_s, u"3"_s}},
        {"negative and the 32-bit ends",
         {u"2147483647"_s, u"-5"_s, u"-2147483648"_s, u"0"_s},
         false,
         {u"-2147483648"_s, u"-5"_s, u"0"_s, u"2147483647"_s}},
        {"not whole numbers after the others, in text order",
         {u"call me"_s, u"12.5"_s, u"2147483648"_s, u"7"_s, u""_s, u"Ask"_s},
         false,
         {u"7"_s, u""_s, u"12.5"_s, u"2147483648"_s, u"Ask"_s, u"call me"_s}},
        {"descending is the exact reverse",
         {u"call me"_s, u"7"_s, u"Ask"_s, u"9"_s},
         true,
         {u"call me"_s, u"Ask"_s, u"9"_s, u"7"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sorted(c.prices, SiralamaAnahtari::Fiyat, c.descending), c.expected) << c.what;
    // Spaces around a number are ignored, but a space between digits makes the price text.
    EXPECT_EQ(fiyat_sayisi(u" 42 "_s), 42);
    EXPECT_FALSE(fiyat_sayisi(u"4 2"_s));
}

// The collator passed to the sort decides the order of text keys. With raw code order the last
// list would come out as Alpha, Gamma, alpha2, beta, because capitals have lower codes than small
// letters.
TEST(MarketSort, TextKeysFollowTheInterfaceLanguage) {
    // Turkish puts "ç" after "c" and dotless "ı" before "i"; raw code order puts both after "z".
    EXPECT_EQ(sorted({u"zeytin"_s, u"çiçek"_s, u"ceviz"_s, u"dal"_s}, SiralamaAnahtari::Domain, false, 0),
              (QStringList{u"ceviz"_s, u"çiçek"_s, u"dal"_s, u"zeytin"_s}));
    // The second letters make this case telling: l comes before r, so treating the dotless letter
    // as a plain i would put ilk ahead of the other word.
    EXPECT_EQ(sorted({u"ilk"_s, u"ırmak"_s, u"hız"_s}, SiralamaAnahtari::Uzanti, false, 0),
              (QStringList{u"hız"_s, u"ırmak"_s, u"ilk"_s}));
    // Letter case does not split the list in two.
    EXPECT_EQ(sorted({u"beta"_s, u"Alpha"_s, u"alpha2"_s, u"Gamma"_s}, SiralamaAnahtari::Domain, false),
              (QStringList{u"Alpha"_s, u"alpha2"_s, u"beta"_s, u"Gamma"_s}));
}

// The same three offers by category: the names differ between the languages, so the orders do.
TEST(MarketSort, CategoryOrderDiffersBetweenTurkishAndEnglish) {
    const int numbers[] = {19, 2, 3}; // vehicle, advertisement, animals
    // The category number is stored as the domain, so the result names the offers in a form that
    // is the same in both languages. The sort itself sees only the translated category name.
    auto order = [&](int dil) {
        std::vector<domainListesi> offers;
        for (int no : numbers)
            offers.push_back(offer(QString::number(no), u"com"_s, kategori_adi(dil, no), u"1"_s));
        sort_offers(offers, SiralamaAnahtari::Kategori, false, QCollator(Localizations::locale(dil)));
        return column(offers, &domainListesi::domain);
    };
    EXPECT_EQ(order(1), (QStringList{u"2"_s, u"3"_s, u"19"_s})); // Advertisement, Animals, Vehicle
    EXPECT_EQ(order(0), (QStringList{u"19"_s, u"3"_s, u"2"_s})); // Araç, Hayvanlar, İlan
}

TEST(MarketSort, AnEmptyMarketStaysEmpty) {
    std::vector<domainListesi> none;
    sort_offers(none, SiralamaAnahtari::Fiyat, false, QCollator());
    EXPECT_TRUE(none.empty());
}

// The whole table of names is the names' own test; here, what the market sends for a record's name.
TEST(OfferName, AnOfferIsSplitAtThePublicSuffixAndAWithdrawalAlsoAsBefore) {
    // An empty optional means that the name can't be split for that purpose.
    struct Case {
        QString name;
        std::optional<std::pair<QString, QString>> offer, withdrawal;
    };
    // The parts come back in lower case and in their ASCII form, as Site.CO.UK and the umlaut name
    // show. Withdrawal gives the same split wherever an offer is possible and otherwise falls back
    // to the first dot, so co.uk yields co and uk. The fallback still needs text before the dot,
    // which .com lacks, and a dot at all, which localhost lacks.
    const Case cases[] = {
        {u"ornek.com"_s, std::pair{u"ornek"_s, u"com"_s}, std::pair{u"ornek"_s, u"com"_s}},
        {u"ornek.com.tr"_s, std::pair{u"ornek"_s, u"com.tr"_s}, std::pair{u"ornek"_s, u"com.tr"_s}},
        {u"Site.CO.UK"_s, std::pair{u"site"_s, u"co.uk"_s}, std::pair{u"site"_s, u"co.uk"_s}},
        {u"müller.de"_s, std::pair{u"xn--mller-kva"_s, u"de"_s}, std::pair{u"xn--mller-kva"_s, u"de"_s}},
        // Offered split at the first dot by an earlier version: it can still be withdrawn.
        {u"magaza.ornek.com.tr"_s, std::nullopt, std::pair{u"magaza"_s, u"ornek.com.tr"_s}},
        {u"co.uk"_s, std::nullopt, std::pair{u"co"_s, u"uk"_s}},
        {u"localhost"_s, std::nullopt, std::nullopt},
        {u""_s, std::nullopt, std::nullopt},
        {u".com"_s, std::nullopt, std::nullopt},
    };
    // Turns the split into an optional pair, which can be compared directly with the expected
    // values in the table.
    const auto parts = [](const std::optional<OfferName>& split) {
        return split ? std::optional(std::pair{split->domain, split->uzanti}) : std::nullopt;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parts(split_offer_name(c.name)), c.offer) << c.name.toStdString();
        EXPECT_EQ(parts(withdrawal_name(c.name)), c.withdrawal) << c.name.toStdString();
    }
}

// One number, one category: each number's six names say the same thing, as a section is named in
// each language (mostly in the plural).
TEST(Categories, EveryNumberNamesOneCategoryInAllSixLanguages) {
    // The position in names is the language number passed to kategori_adi, so the six entries must
    // stay in this order.
    struct Case {
        int no;
        std::array<const char16_t*, 6> names; // tr, en, es, fr, de, ru
    };
    const Case cases[] = {
        {1, {u"Aksesuarlar", u"Accessories", u"Accesorios", u"Accessoires", u"Accessoires", u"Аксессуары"}},
        {2, {u"İlanlar", u"Advertising", u"Publicidad", u"Publicité", u"Werbung", u"Реклама"}},
        {3, {u"Hayvanlar", u"Animals", u"Animales", u"Animaux", u"Tiere", u"Животные"}},
        {4,
         {u"E-ticaret", u"E-commerce", u"Comercio electrónico", u"E-commerce", u"E-Commerce",
          u"Электронная коммерция"}},
        {5, {u"Eğitim", u"Education", u"Educación", u"Éducation", u"Bildung", u"Образование"}},
        {6, {u"Moda", u"Fashion", u"Moda", u"Mode", u"Mode", u"Мода"}},
        {7, {u"Finans", u"Finance", u"Finanzas", u"Finance", u"Finanzen", u"Финансы"}},
        {8, {u"Oyunlar", u"Games", u"Juegos", u"Jeux", u"Spiele", u"Игры"}},
        {9, {u"Hediyeler", u"Gifts", u"Regalos", u"Cadeaux", u"Geschenke", u"Подарки"}},
        {10, {u"Sağlık", u"Health", u"Salud", u"Santé", u"Gesundheit", u"Здоровье"}},
        {11, {u"Tatil", u"Holidays", u"Vacaciones", u"Vacances", u"Urlaub", u"Отдых"}},
        {12, {u"Çocuklar", u"Kids", u"Niños", u"Enfants", u"Kinder", u"Дети"}},
        {13, {u"Haberler", u"News", u"Noticias", u"Actualités", u"Nachrichten", u"Новости"}},
        {14, {u"Siparişler", u"Orders", u"Pedidos", u"Commandes", u"Bestellungen", u"Заказы"}},
        {15, {u"Emlak", u"Real estate", u"Inmobiliaria", u"Immobilier", u"Immobilien", u"Недвижимость"}},
        {16, {u"Hizmetler", u"Services", u"Servicios", u"Services", u"Dienstleistungen", u"Услуги"}},
        {17, {u"Spor", u"Sports", u"Deportes", u"Sports", u"Sport", u"Спорт"}},
        {18, {u"Teknoloji", u"Technology", u"Tecnología", u"Technologie", u"Technologie", u"Технологии"}},
        {19, {u"Araçlar", u"Vehicles", u"Vehículos", u"Véhicules", u"Fahrzeuge", u"Транспорт"}},
        {20, {u"Diğer", u"Other", u"Otros", u"Autres", u"Sonstiges", u"Другое"}},
    };
    for (const Case& c : cases)
        for (int dil = 0; dil < 6; ++dil)
            EXPECT_EQ(kategori_adi(dil, c.no), QString::fromUtf16(c.names[dil])) << c.no << " in " << dil;
    // Numbers just outside the named range 1 to 20 give an empty name in every language.
    for (int dil = 0; dil < 6; ++dil) {
        EXPECT_EQ(kategori_adi(dil, 0), QString());
        EXPECT_EQ(kategori_adi(dil, 21), QString());
        EXPECT_EQ(kategori_adi(dil, -1), QString());
    }
}

TEST(Categories, TheTurkishListIsInTurkishOrderAndEveryListHoldsEachNumberOnce) {
    const QCollator turkish(Localizations::locale(0));
    const KategoriSirasi& order = kategori_sirasi(0);
    // Dictionary order, which passes over the hyphen: "Eğitim", "Emlak", "E-Ticaret".
    auto word = [](int no) { return kategori_adi(0, no).remove(u'-'); };
    // Starts at 2 because entry 0 holds number 0, which has no name to compare, and stops at 19
    // because entry 20 is last by rule and not by alphabet. The first comparison is entry 1 with
    // entry 2, the last is entry 18 with entry 19.
    for (int i = 2; i < 20; ++i)
        EXPECT_LT(turkish.compare(word(order[i - 1]), word(order[i])), 0) << i;
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[20], 20) << "Diğer last";
    for (int dil = 0; dil < 6; ++dil) {
        // A copy is sorted, leaving the list's own order alone. If the sorted copy reads 0, 1, 2
        // and so on, no number is missing and none appears twice.
        KategoriSirasi numbers = kategori_sirasi(dil);
        std::sort(numbers.begin(), numbers.end());
        for (int i = 0; i < kKategoriSayisi; ++i)
            EXPECT_EQ(numbers[i], i) << dil;
    }
}

// Each test gets a fresh fixture, and so an empty folder and an empty log. The folder and its
// contents are deleted with the fixture.
class OwnerKey : public ::testing::Test {
protected:
    QString key_path() const { return folder.filePath(QString::fromUtf16(kSahipAnahtariDosyasi)); }
    // Replaces the whole content of the key file. The file is closed when the function returns, so
    // the bytes are on hand for the next sahip_anahtari call. A failed assertion here ends only
    // this helper, not the calling test.
    void write_key(const QByteArray& text) {
        QFile file(key_path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // Lists folders as well as files, so a test can tell that nothing was added, renamed or
    // removed.
    QStringList folder_entries() const {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    QTemporaryDir folder;
    RecordingLog log;
};

TEST_F(OwnerKey, IsMadeOnceAs256RandomBitsReadableByTheOwnerOnly) {
    const std::optional<QString> key = sahip_anahtari(folder.path(), log);
    ASSERT_TRUE(key);
    // 64 hexadecimal digits of 4 bits each make the 256 bits.
    EXPECT_EQ(key->size(), 64);
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{64}$"_s).match(*key).hasMatch());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(key_path()).constData(), &st), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(sahip_anahtari(folder.path(), log), key) << "kept, not made again";

    QTemporaryDir other;
    EXPECT_NE(sahip_anahtari(other.path(), log), key) << "another installation has another key";
    // The key must not appear in any log line, whether error or information.
    for (const QString& line : log.errors + log.infos)
        EXPECT_FALSE(line.contains(*key));
}

TEST_F(OwnerKey, AKeyWithLooseRightsIsTightened) {
    const QString key = *sahip_anahtari(folder.path(), log);
    ::chmod(QFile::encodeName(key_path()).constData(), 0644);
    // An existing key is returned unchanged, and the same call brings the rights from 0644 back to
    // 0600.
    EXPECT_EQ(sahip_anahtari(folder.path(), log), key);
    struct stat st {};
    ::stat(QFile::encodeName(key_path()).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// An editor or a copy by hand may leave a line end or change the case: the key is the same.
TEST_F(OwnerKey, AKeyWithALineEndOrInUpperCaseIsTheSameKey) {
    const QString key = *sahip_anahtari(folder.path(), log);
    // Four spellings of one key: a Unix line end, a Windows line end, upper case, and upper case
    // with spaces and blank lines around it. The value returned is the original lower-case key
    // each time.
    for (const QByteArray& written : {key.toLatin1() + "\n", key.toLatin1() + "\r\n",
                                      key.toUpper().toLatin1(), " " + key.toUpper().toLatin1() + " \n\n"}) {
        write_key(written);
        EXPECT_EQ(sahip_anahtari(folder.path(), log), key) << written.constData();
        EXPECT_EQ(folder_entries(), QStringList{u"owner.key"_s}) << "nothing kept aside, nothing made";
    }
    EXPECT_TRUE(log.errors.isEmpty());
}

// A file that holds no key may still be the only copy of one: it is kept under a name of its own,
// never overwritten, and a second damaged file does not take the first one's place.
TEST_F(OwnerKey, AFileThatHoldsNoKeyIsKeptAsideBeforeANewKeyIsMade) {
    const QString key = *sahip_anahtari(folder.path(), log);
    // 40 of the 64 digits, as a write that was cut short would leave them.
    const QByteArray cut = key.left(40).toLatin1();
    // The second name ends in -2 because the first damaged file still occupies the plain one.
    const struct {
        QByteArray written;
        const char* kept_as;
    } cases[] = {{cut, "owner.key.unreadable"}, {"not a key", "owner.key.unreadable-2"}};
    // Carries the newest key from round to round, so each new key is compared with the one it
    // follows.
    QString last = key;
    for (const auto& c : cases) {
        write_key(c.written);
        const std::optional<QString> fresh = sahip_anahtari(folder.path(), log);
        ASSERT_TRUE(fresh);
        EXPECT_NE(*fresh, last);
        QFile kept(folder.filePath(QString::fromLatin1(c.kept_as)));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.kept_as;
        EXPECT_EQ(kept.readAll(), c.written);
        EXPECT_TRUE(log.has_error(QString::fromLatin1(c.kept_as)));
        last = *fresh;
    }
    // After two replacements the latest key is stable: a further call reads it and makes no other.
    EXPECT_EQ(sahip_anahtari(folder.path(), log), last);
}

TEST_F(OwnerKey, AKeyThatCannotBeReadIsNeitherReplacedNorMoved) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"owner.key"_s)); // read() fails on it, as on a bad disk
    EXPECT_FALSE(sahip_anahtari(folder.path(), log));
    EXPECT_EQ(folder_entries(), QStringList{u"owner.key"_s});
    // The entry has kept its kind as well as its name, so it was not swapped for a new key file.
    EXPECT_TRUE(QFileInfo(key_path()).isDir());
    EXPECT_FALSE(log.errors.isEmpty());
}

TEST_F(OwnerKey, AFolderThatCannotBeWrittenGivesNoKey) {
    // The parent folder does not exist either, so there is nowhere to store a key. The result is
    // empty instead of a key that the next call could not find again.
    const std::optional<QString> key = sahip_anahtari(folder.filePath(u"missing/folder"_s), log);
    EXPECT_FALSE(key);
    EXPECT_FALSE(log.errors.isEmpty());
}

TEST(ContactFile, WrittenOnceAndReadBackOnlyFromSixCharacters) {
    QTemporaryDir folder;
    EXPECT_FALSE(kayitli_iletisim(folder.path()));
    iletisimi_bir_kez_yaz(folder.path(), u"ali@ornek"_s);
    // The second write leaves the stored text as it is.
    iletisimi_bir_kez_yaz(folder.path(), u"someone else"_s);
    QFile file(folder.filePath(u"user.sav"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("ali@ornek")) << "the first text, no line end";
    EXPECT_EQ(kayitli_iletisim(folder.path()), u"ali@ornek"_s);

    // The limit counts characters, not bytes: the five-letter Turkish word takes 8 bytes in UTF-8
    // and is still too short, while one more character makes it readable.
    for (const auto& [text, read_back] : {std::pair{u"12345"_s, false}, std::pair{u"123456"_s, true},
                                          std::pair{u"Çağrı"_s, false}, std::pair{u"Çağrı!"_s, true}}) {
        // Each text needs its own folder, since a folder keeps the first text written to it.
        QTemporaryDir other;
        iletisimi_bir_kez_yaz(other.path(), text);
        EXPECT_EQ(kayitli_iletisim(other.path()).has_value(), read_back) << text.toStdString();
    }
}

} // namespace
