#include "platform/clock.h"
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
    EXPECT_LE(window.frames_run() - settled, 1) << "an idle window sleeps until the clock needs it";
    EXPECT_EQ(app.app().screen().controller().evaluations(), 1);

    ASSERT_TRUE(app.http.answer_next(QStringLiteral("0")));
    QTest::qWait(200);
    EXPECT_EQ(app.app().screen().controller().evaluations(), 2) << "the answer ran a frame by itself";
}

// A clock that runs as a fast demo clock does: a day in a minute of real time.
class FastClock : public FakeClock {
public:
    using FakeClock::FakeClock;
    qint64 real_ms_until(const QDateTime& when) const override { return now().msecsTo(when) / 1440; }
};

TEST(FrameLoop, AnIdleAppSleepsUntilMidnightOrAMinuteAtMost) {
    const QDate day(2026, 12, 23);
    const struct {
        QTime now;
        bool fast;
        qint64 sleep_ms;
    } cases[] = {
        {QTime(14, 30), false, 60'000},     // hours before midnight: a minute
        {QTime(23, 59, 30), false, 30'001}, // just past midnight
        {QTime(23, 59, 59, 999), false, 2}, // never zero, never before the date turns
        {QTime(12, 0), true, 30'001},       // the fast clock's midnight, in real time
        {QTime(0, 0), true, 60'000},        // a whole fast day is more than the minute
    };
    for (const auto& c : cases) {
        const QDateTime now(day, c.now);
        const qint64 slept =
            c.fast ? platform::idle_sleep_ms(FastClock(now)) : platform::idle_sleep_ms(FakeClock(now));
        EXPECT_EQ(slept, c.sleep_ms) << c.now.toString().toStdString() << (c.fast ? " fast" : "");
    }
}

} // namespace
