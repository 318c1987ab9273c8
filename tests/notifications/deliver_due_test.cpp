#include "desktop/reminder_store.h"
#include "desktop/reminder_time.h"
#include "private_bus.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Outcome {
    int status = -1;
    QString errors;
};

// The built `vade --deliver-due` as the systemd timer runs it: no display, the bus by its address.
Outcome deliver_due(const QString& data_dir, const QString& bus_address) {
    QProcess vade;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VADE_DATA_DIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus_address);
    vade.setProcessEnvironment(environment);
    vade.start(binary_beside_tests(u"vade"_s), {u"--deliver-due"_s, u"--data-dir"_s, data_dir});
    if (!vade.waitForFinished(30'000)) {
        vade.kill();
        vade.waitForFinished();
        return {};
    }
    return {vade.exitStatus() == QProcess::NormalExit ? vade.exitCode() : -1,
            QString::fromUtf8(vade.readAllStandardError())};
}

class DeliverDue : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.skip_reason.isEmpty())
            GTEST_SKIP() << bus.skip_reason.toStdString();
        ASSERT_TRUE(bus.error.isEmpty()) << bus.error.toStdString();
        // The child reads the real clock: one reminder a day ago, one a day ahead.
        const QDateTime now = QDateTime::currentDateTime();
        ReminderStore store(dir.path());
        store.put({1, reminder_time::wall_key(now.addDays(-1)), u"lapsed.com"_s, u"expires in 3 days"_s,
                   u"channel_id"_s, false});
        store.put({2, reminder_time::wall_key(now.addDays(1)), u"later.com"_s, u"expires in 7 days"_s,
                   u"channel_id"_s, false});
    }
    PrivateBus bus;
    QTemporaryDir dir;
};

TEST_F(DeliverDue, ShowsWhatIsDueOnceWithoutADisplay) {
    ASSERT_TRUE(bus.start_service());
    for (int run = 0; run < 2; ++run) {
        const Outcome result = deliver_due(dir.path(), bus.address);
        EXPECT_EQ(result.status, 0) << result.errors.toStdString();
    }
    const QStringList shown = bus.calls_of(u"Notify"_s);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(u"\tlapsed.com\texpires in 3 days\t"_s)) << shown[0].toStdString();
    ReminderStore store(dir.path());
    EXPECT_TRUE(store.find(1)->shown);
    EXPECT_FALSE(store.find(2)->shown);
}

TEST_F(DeliverDue, WithoutAServiceLogsKeepsAndEndsWell) {
    const Outcome result = deliver_due(dir.path(), bus.address);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.errors.contains(u"Reminder 1 not shown, kept for later"_s))
        << result.errors.toStdString();
    EXPECT_FALSE(ReminderStore(dir.path()).find(1)->shown);
}

} // namespace
