#include "rendered_app.h"
#include "test_record.h"

#include <QLabel>
#include <QListView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The real window through what rebuilds its screen: a first launch, which picks the language and
// rebuilds, then language changes from the language panel. Each rebuild throws the old tree away
// under the renderer, so this is where a renderer that holds on to it would touch freed memory.
TEST(ScreenRebuild, FirstLaunchAndLanguageChangesInTheRealWindow) {
    RenderedApp shown({test_record(1, u"example.com"_s, u"2025-03-30"_s)}, kLanguageNotChosen);
    AppDriver& app = shown.app;
    MainWindow& window = *shown.window;
    ASSERT_EQ(app.shared().dildegeri, 1) << "the first launch chose English and rebuilt";

    QString previous = shown.widget<QLabel>(u"tp_t1")->text();
    for (int change = 0; change < 20; ++change) {
        const int dil = (app.shared().dildegeri + 1 + change % 5) % 6;
        app.press(u"menu_dil_buton");
        window.frame();
        app.element(u"dil").select(dil);
        app.press(u"dilpaneli_kaydetbuton");
        window.frame(); // the rebuild and start-up
        window.frame(); // the new screen's first frame, which lists the records
        QCoreApplication::processEvents();

        ASSERT_EQ(app.shared().dildegeri, dil);
        auto* title = shown.widget<QLabel>(u"tp_t1");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), app.text(u"tp_t1"));
        EXPECT_NE(title->text(), previous) << "language " << dil;
        previous = title->text();
        auto* list = shown.widget<QListView>(u"hizmetlistesi");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->model()->rowCount(), 1);
        window.grab(); // paints the rows of the new screen
    }
}

} // namespace
