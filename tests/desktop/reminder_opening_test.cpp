#include "app/reminder_opening.h"
#include "rendered_app.h"
#include "test_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A click on a shown reminder opens its record in the real window, whatever panel or menu was open;
// a reminder that no record holds any more opens nothing.
TEST(ReminderOpening, AClickedReminderOpensItsRecord) {
    hizmetTablosu domain = test_record(1, u"example.com"_s, u"2025-03-30"_s);
    domain.notification2ID = 55;
    domain.notification2Var = 1;
    hizmetTablosu hosting = test_record(2, u"atlas-hosting"_s, u"2025-04-20"_s);
    hosting.notification4ID = 77;
    hosting.notification4Var = 1;
    RenderedApp shown({domain, hosting});
    AppDriver& app = shown.app;
    menuhareket& controller = app.app().screen().controller();
    const struct {
        std::int32_t reminder;
        const char16_t* opened; // the panel that comes up; null for none
        const char16_t* field;
        QString name;
    } cases[] = {
        {55, u"domaindetaypaneli", u"dgp_domain", u"example.com"_s},
        {77, u"hosting_gun_paneli", u"hgp_isim", u"atlas-hosting"_s},
        {99, nullptr, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reminder);
        app.press(u"secim_paneligoster");
        app.press(u"secimpaneli_hostingbuton");
        app.press(u"hareketebasla");
        shown.window->frame();
        EXPECT_EQ(open_reminded_record(controller, app.shared(), c.reminder), c.opened != nullptr);
        for (int i = 0; i < 2; ++i)
            shown.window->frame();
        if (!c.opened) {
            EXPECT_TRUE(app.shown(u"hosting_eklepaneli")) << "nothing changed";
            continue;
        }
        EXPECT_TRUE(app.shown(QStringView(c.opened)));
        EXPECT_EQ(app.text(QStringView(c.field)), c.name);
        EXPECT_FALSE(app.shown(u"hosting_eklepaneli"));
        shown.window->renderer().flush();
        EXPECT_TRUE(shown.widget(QStringView(c.opened))->isVisible());
    }
}

} // namespace
