#include "app_driver.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The libraries the real program loads while it starts and saves its first picture, as the dynamic
// loader reports them.
QStringList libraries_loaded_by_a_start(const QString& data_dir, const QString& picture) {
    QProcess vade;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"VADE_DATA_DIR"_s);
    env.insert(u"VADE_ASSETS_DIR"_s, test_assets_folder());
    env.insert(u"LD_DEBUG"_s, u"files"_s);
    vade.setProcessEnvironment(env);
    vade.start(QStringLiteral(VADE_BINARY), {u"--data-dir"_s, data_dir, u"--server"_s,
                                             u"http://127.0.0.1:1"_s, u"--screenshot"_s, picture});
    EXPECT_TRUE(vade.waitForFinished(60'000));
    EXPECT_EQ(vade.exitCode(), 0);
    QStringList loaded;
    static const QRegularExpression opened(uR"(file=(\S+) \[\d+\];  (?:needed by|dynamically loaded by))"_s);
    for (const QString& line : QString::fromUtf8(vade.readAllStandardError()).split(u'\n'))
        if (const QRegularExpressionMatch match = opened.match(line); match.hasMatch())
            loaded.append(match.captured(1));
    return loaded;
}

} // namespace

// What only the delivery channels use is loaded when they first send, not by every start.
TEST(StartupLibraries, AStartLoadsNothingOnlyTheChannelsSendingNeeds) {
    QTemporaryDir dir;
    const QStringList loaded = libraries_loaded_by_a_start(dir.path(), dir.filePath(u"shot.png"_s));
    ASSERT_TRUE(loaded.contains(u"libQt6Widgets.so.6"_s)) << loaded.join(u' ').toStdString();
    for (const QString& library : loaded)
        EXPECT_FALSE(library.startsWith(u"libcurl"_s)) << library.toStdString();
}
