#include "every_panel.h"
#include "test_record.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList* caught = nullptr;

void catch_message(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (caught && type != QtDebugMsg && type != QtInfoMsg)
        caught->append(message);
}

// Every panel of the real window, the market with its rows among them, is painted without a word
// from Qt on the terminal (a font scaled from a pixel size used to warn "Point size <= 0" per row).
TEST(Console, EveryPanelPaintsWithoutAWarning) {
    QStringList messages;
    caught = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(catch_message);
    {
        hizmetTablosu offered = test_record(1, u"kuzey-mobilya.com.tr"_s, u"2025-05-02"_s);
        offered.satisdurumu = 1;
        RenderedApp shown({test_record(1, u"example.com"_s, u"2025-03-30"_s), offered,
                           test_record(2, u"atlas-hosting"_s, u"2025-04-20"_s)});
        shown.app.http.answer_always(
            u"liste_oku"_s,
            uR"([{"id":1,"domain":"kuzey-mobilya","uzanti":"com.tr","kategori":"15","fiyat":"12000","iletisim":"0555 123 45 67","neden":"0"}])"_s);
        shown.app.press(u"menu_domainmarket_buton");
        shown.window->frame();
        shown.window->frame();
        for_each_panel(shown, [&](const QString&) { shown.window->grab(); });
    }
    qInstallMessageHandler(previous);
    caught = nullptr;
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

} // namespace
