#include "app_driver.h"
#include "shell/displayed_values.h"
#include "shell/localizations.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Shown {
    int dil;
    QString domain, hosting, no_record, too_soon, sold, changed_mind, kids, date, price, four_digits;
};

// The values of a language as its own resource words them.
DisplayedValues displayed(int dil) {
    RecordingLog log;
    Localizations texts(test_assets_folder() + u"/lang"_s, log);
    return DisplayedValues(dil, [&](int line) { return texts.language(dil, line); });
}

const Shown kShown[] = {
    {0, u"Domain"_s, u"Hosting"_s, u"Kayıt bilgisi bulunamadı"_s, u"Süresi dolmuş ya da dolmak üzere"_s,
     u"Satıldı"_s, u"Vazgeçtim"_s, u"Çocuklar"_s, u"20.03.2025"_s, u"1.250.000"_s, u"2.500"_s},
    {1, u"Domain"_s, u"Hosting"_s, u"No registration data found"_s, u"Expired, or 3 days or less left"_s,
     u"Sold"_s, u"Changed my mind"_s, u"Kids"_s, u"3/20/2025"_s, u"1,250,000"_s, u"2,500"_s},
    {2, u"Dominio"_s, u"Hosting"_s, u"No se encontraron datos de registro"_s,
     u"Vencido o le quedan 3 días o menos"_s, u"Vendido"_s, u"He cambiado de opinión"_s, u"Niños"_s,
     u"20/3/2025"_s, u"1.250.000"_s, u"2500"_s},
    {3, u"Domaine"_s, u"Hébergement"_s, u"Aucune donnée d'enregistrement"_s,
     u"Expiré ou expire dans 3 jours au plus"_s, u"Vendu"_s, u"J'ai changé d'avis"_s, u"Enfants"_s,
     u"20/03/2025"_s, u"1\u202f250\u202f000"_s, u"2\u202f500"_s},
    {4, u"Domain"_s, u"Hosting"_s, u"Keine Registrierungsdaten gefunden"_s,
     u"Abgelaufen oder höchstens 3 Tage übrig"_s, u"Verkauft"_s, u"Meinung geändert"_s, u"Kinder"_s,
     u"20.03.2025"_s, u"1.250.000"_s, u"2.500"_s},
    {5, u"Домен"_s, u"Хостинг"_s, u"Данные регистрации не найдены"_s, u"Срок истёк или вот-вот истечёт"_s,
     u"Продан"_s, u"Планы изменились"_s, u"Дети"_s, u"20.03.2025"_s, u"1\u00a0250\u00a0000"_s,
     u"2\u00a0500"_s},
};

// What each language shows of the stored and sent values, read where the user sees them: the rows'
// kinds and dates, the market row's category and price, the reasons and the withdrawal choices.
TEST(DisplayedValues, EachLanguageShowsKindsReasonsCategoriesDatesAndPrices) {
    for (const Shown& c : kShown) {
        SCOPED_TRACE(Localizations::code(c.dil).toStdString());
        AppDriver app;
        app.seed_language(c.dil);
        app.seed(test_record(1, u"ornek.com"_s, u"2025-03-20"_s));
        app.seed(test_record(2, u"sunucu"_s, u"2025-04-20"_s));
        app.http.answer_always(
            u"liste_oku"_s,
            uR"([{"id":1,"domain":"a","uzanti":"com","kategori":"12","fiyat":"1250000","iletisim":"x","neden":"0"},)"
            uR"({"id":2,"domain":"b","uzanti":"net","kategori":"12","fiyat":"2500","iletisim":"y","neden":"0"}])"_s);
        app.start();
        app.frames(2);

        const std::vector<ui::Element*> rows = app.rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(AppDriver::row_text(*rows[0], u"texttur"), c.domain);
        EXPECT_EQ(AppDriver::row_text(*rows[1], u"texttur"), c.hosting);
        EXPECT_EQ(AppDriver::row_text(*rows[0], u"bitistarihi"), c.date);
        EXPECT_EQ(app.stored()[0].bittarih, u"2025-03-20"_s) << "stored as it was";

        ui::Element& market = app.element(u"domainlistesi");
        ASSERT_EQ(market.row_count(), 2);
        EXPECT_EQ(market.row(0).find(u"kategori")->text(), c.kids);
        EXPECT_EQ(market.row(0).find(u"fiyat")->text(), c.price);
        EXPECT_EQ(market.row(1).find(u"fiyat")->text(), c.four_digits);
        EXPECT_EQ(app.shared().domainler[0].fiyat, u"1250000"_s) << "kept as the server sent it";

        const DisplayedValues& shown = app.shared().gosterim;
        EXPECT_EQ(shown.reason(EklenmemeSebebi::KayitYok), c.no_record);
        EXPECT_EQ(shown.reason(EklenmemeSebebi::SureYetersiz), c.too_soon);
        EXPECT_EQ(app.element(u"nedenler").options(), (QStringList{c.sold, c.changed_mind}));
    }
}

// A date shown in any language reads back as the day it names, and a text that is no shown date
// (a registry's odd creation date, say) is stored just as it stands.
TEST(DisplayedValues, AShownDateReadsBackAsItsDayAndAnyOtherTextAsItStands) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        SCOPED_TRACE(Localizations::code(dil).toStdString());
        const DisplayedValues shown = displayed(dil);
        for (const QString& stored : {u"2024-02-29"_s, u"2025-12-01"_s, u"1999-01-31"_s, u"2100-07-04"_s}) {
            EXPECT_EQ(shown.stored_date(shown.date(stored)), stored);
            EXPECT_TRUE(shown.date(stored).contains(stored.left(4))) << "the year in four digits";
        }
        for (const QString& odd : {u""_s, u"before 1985"_s, u"2025-02-30"_s})
            EXPECT_EQ(shown.stored_date(shown.date(odd)), odd);
    }
}

// The separator between a caption and its value is the language's: French puts a no-break space
// before the colon. A price that is not all digits is shown as it came.
TEST(DisplayedValues, CaptionsTakeTheLanguagesSeparatorAndOddPricesStayAsTheyCame) {
    const DisplayedValues french = displayed(3);
    const DisplayedValues english = displayed(1);
    EXPECT_EQ(french.captioned(u"Contact"_s, u"a@b.fr"_s), u"Contact\u00a0: a@b.fr"_s);
    EXPECT_EQ(english.captioned(u"Contact"_s, u"a@b.com"_s), u"Contact: a@b.com"_s);
    for (const QString& odd : {u""_s, u"on request"_s, u"12.5"_s, u"-300"_s, u"999"_s})
        EXPECT_EQ(english.price(odd), odd);
}

} // namespace
