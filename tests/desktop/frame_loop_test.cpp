#include "rendered_app.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Frames run while something is pending; an idle window sleeps, and an answer wakes it by itself.
TEST(FrameLoop, AnIdleWindowSleepsAndAnAnswerWakesIt) {
    RenderedApp shown;
    AppDriver& app = shown.app;
    MainWindow& window = *shown.window;
    app.http = FakeHttp(); // the next market request waits for the test
    app.press(u"menu_dil_buton");
    app.element(u"dil").select(0);
    app.press(u"dilpaneli_kaydetbuton");
    window.frame(); // the rebuilt screen's start-up asks for the market list
    ASSERT_EQ(app.http.pending.size(), 1u);

    QTest::qWait(1000);
    const int settled = window.frames_run();
    QTest::qWait(2000);
    EXPECT_LE(window.frames_run() - settled, 8) << "an idle window wakes a few times a second at most";
    EXPECT_EQ(app.app().screen().controller().evaluations(), 1);

    ASSERT_TRUE(app.http.answer_next(QStringLiteral("0")));
    QTest::qWait(200);
    EXPECT_EQ(app.app().screen().controller().evaluations(), 2) << "the answer ran a frame by itself";
}

} // namespace
