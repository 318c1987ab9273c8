/*
 * Checks how an argument list and two environment values, passed in as plain strings, become a
 * CommandLine. A good parse fills the fields and leaves the error empty; a mistake comes back as
 * one sentence in that error.
 */
#include "desktop/command_line.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The parser takes the list as a program receives it, name first, so the name is put in front here
// and the tests give only what follows it.
CommandLine parse(const QStringList& args, const QString& env_data = {}, const QString& env_server = {}) {
    return parse_command_line(QStringList{u"vade"_s} + args, env_data, env_server);
}

TEST(CommandLine, OptionsOverTheEnvironment) {
    // Values come both as the next argument and after an equals sign. --press is given once in
    // each form, and both names must land in one list, in the order given.
    const CommandLine line =
        parse({u"--data-dir"_s, u"d1"_s, u"--server=http://h:1"_s, u"--screenshot"_s, u"s.png"_s,
               u"--press"_s, u"hareketebasla"_s, u"--press=menu_dil_buton"_s, u"--window-size=1200x800"_s},
              u"env-data"_s, u"http://env"_s);
    EXPECT_TRUE(line.error.isEmpty());
    EXPECT_EQ(line.data_dir, u"d1"_s);
    EXPECT_EQ(line.server_url, u"http://h:1"_s);
    EXPECT_EQ(line.screenshot, u"s.png"_s);
    EXPECT_EQ(line.press, (QStringList{u"hareketebasla"_s, u"menu_dil_buton"_s}));
    EXPECT_FALSE(line.deliver_due);
    EXPECT_EQ(line.window_size, QSize(1200, 800));
    // An invalid QSize has a negative side, so "no size given" cannot be confused with a size of
    // zero.
    EXPECT_FALSE(parse({}).window_size.isValid());

    // The same environment values that lost to the options above now come through, as no option
    // replaces them.
    const CommandLine env = parse({}, u"env-data"_s, u"http://env"_s);
    EXPECT_EQ(env.data_dir, u"env-data"_s);
    EXPECT_EQ(env.server_url, u"http://env"_s);
}

TEST(CommandLine, DeliverDueIsAFlagBesideTheDataFolder) {
    const CommandLine line = parse({u"--deliver-due"_s, u"--data-dir=d2"_s});
    EXPECT_TRUE(line.error.isEmpty());
    EXPECT_TRUE(line.deliver_due);
    EXPECT_EQ(line.data_dir, u"d2"_s);
    EXPECT_TRUE(usage().contains(u"--deliver-due"_s));
}

TEST(CommandLine, FileCommandsTakeTheirFile) {
    // The space belongs to the file name: the argument is one list entry and is not split again.
    const CommandLine line = parse({u"--import-csv=my file.csv"_s, u"--yes"_s});
    EXPECT_TRUE(line.error.isEmpty());
    EXPECT_EQ(line.import_csv, u"my file.csv"_s);
    EXPECT_TRUE(line.yes);
    EXPECT_TRUE(line.has_data_command());
    EXPECT_FALSE(parse({}).has_data_command());
    for (const QString& option : {u"--export-csv"_s, u"--export-ics"_s, u"--backup"_s, u"--restore"_s})
        EXPECT_TRUE(usage().contains(option));
}

TEST(CommandLine, MistakesAreNamed) {
    // Sentences are compared whole, so rewording one in the parser means changing it here too.
    // With --window-size=wide before --bogus, only the size is reported.
    const std::pair<QStringList, QString> cases[] = {
        {{u"--bogus"_s}, u"unknown option --bogus"_s},
        {{u"--server"_s}, u"--server needs a value"_s},
        {{u"--press"_s, u"x"_s}, u"--press goes with --screenshot"_s},
        {{u"--data-dirx"_s}, u"unknown option --data-dirx"_s},
        {{u"--deliver-due"_s, u"--screenshot"_s, u"s.png"_s},
         u"--deliver-due opens no window to take a screenshot of"_s},
        {{u"--deliver-due=1"_s}, u"unknown option --deliver-due=1"_s},
        {{u"--export-csv"_s, u"a.csv"_s, u"--backup"_s, u"b.db"_s},
         u"give one of --export-csv, --import-csv, --export-ics, --backup and --restore at a time"_s},
        {{u"--restore"_s, u"b.db"_s, u"--deliver-due"_s},
         u"a file command opens no window and delivers no reminders"_s},
        {{u"--yes"_s}, u"--yes goes with --import-csv"_s},
        {{u"--export-ics"_s}, u"--export-ics needs a value"_s},
        {{u"--window-size=1200"_s}, u"--window-size takes WIDTHxHEIGHT in pixels, such as 1200x800"_s},
        {{u"--window-size"_s, u"0x800"_s}, u"--window-size takes WIDTHxHEIGHT in pixels, such as 1200x800"_s},
        {{u"--window-size=wide"_s, u"--bogus"_s},
         u"--window-size takes WIDTHxHEIGHT in pixels, such as 1200x800"_s},
    };
    for (const auto& [args, error] : cases)
        EXPECT_EQ(parse(args).error, error) << args.join(u' ').toStdString();
}

} // namespace
