/*
 * Checks how the link addresses are put together from three layers: the built-in values, then a
 * links.conf file, then environment variables, each replacing what the one before it gave. The
 * fixture keeps the file in a temporary folder and collects the complaints of
 * resolve_link_settings in problems. The tests look at both results, the settings and the
 * complaints, since a refused value must leave the earlier one in place and be reported.
 */
#include "desktop/link_settings_source.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The update address is empty here, so a value in it after resolving can only have come from the
// file or the environment.
const LinkSettings kBuiltIn{u"tel://+900000000000"_s, u"mailto:support@vade.example"_s,
                            u"https://vade.example/"_s, u"https://wa.me/900000000000"_s, QString()};

class LinkSettingsOverride : public ::testing::Test {
protected:
    // The file is closed, and so flushed, when the QFile goes out of scope; resolve() can read it
    // right after.
    QString write(const QByteArray& text) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // A default QProcessEnvironment is empty and not a copy of the process's own, so variables set
    // on the machine cannot change a result.
    LinkSettings resolve(const QProcessEnvironment& environment = QProcessEnvironment()) {
        return resolve_link_settings(kBuiltIn, path, environment, problems);
    }
    QTemporaryDir folder;
    // Needs folder to be declared first. The file itself does not exist until write() is called,
    // which gives the case without a file.
    QString path = folder.filePath(u"links.conf"_s);
    QStringList problems;
};

TEST_F(LinkSettingsOverride, WithoutFileOrEnvironmentTheBuildsAddressesStand) {
    const LinkSettings settings = resolve();
    EXPECT_EQ(settings.telefon_adresi, kBuiltIn.telefon_adresi);
    EXPECT_EQ(settings.whatsapp_adresi, kBuiltIn.whatsapp_adresi);
    EXPECT_TRUE(settings.guncelleme_adresi.isEmpty());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(LinkSettingsOverride, TheFileReplacesWhatItNamesAndTheEnvironmentReplacesTheFile) {
    // Covers a comment, an empty line and spaces around names and values. The mail address has an
    // "=" of its own, which must stay part of the value.
    write("# the support desk of our firm\n"
          "\n"
          "telefon_adresi = tel://+902120001122\n"
          "  mail_adresi=mailto:yardim@firma.example?subject=Vade  \n"
          "guncelleme_adresi = https://firma.example/vade/indir\n");
    QProcessEnvironment environment;
    // The telephone address is in all three layers, so this value has to win over both the file's
    // and the built-in one.
    environment.insert(u"VADE_TELEFON_ADRESI"_s, u"tel://+493000001122"_s);
    environment.insert(u"VADE_GUNCELLEME_ADRESI"_s, QString()); // set but empty: no update address
    const LinkSettings settings = resolve(environment);
    EXPECT_EQ(settings.telefon_adresi, u"tel://+493000001122"_s);
    EXPECT_EQ(settings.mail_adresi, u"mailto:yardim@firma.example?subject=Vade"_s);
    EXPECT_EQ(settings.websitesi_adresi, kBuiltIn.websitesi_adresi);
    EXPECT_TRUE(settings.guncelleme_adresi.isEmpty());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// A value that does not fit is refused with a word and the one before it kept; the rest still counts.
TEST_F(LinkSettingsOverride, WhatCannotBeUsedIsNamedAndChangesNothing) {
    // Four lines are refused, for a wrong scheme, a missing "=", an unknown name and a wrong
    // scheme again; the fifth must still take effect after them.
    write("websitesi_adresi = file:///somewhere/script.sh\n"
          "whatsapp_adresi\n"
          "telefonadresi = tel://+1\n"
          "mail_adresi = https://not-mail.example/\n"
          "guncelleme_adresi = https://firma.example/indir\n");
    QProcessEnvironment environment;
    environment.insert(u"VADE_TELEFON_ADRESI"_s, u"xterm -e sh"_s);
    // The right scheme with nothing after it is not enough.
    environment.insert(u"VADE_WHATSAPP_ADRESI"_s, u"https://"_s);
    const LinkSettings settings = resolve(environment);
    EXPECT_EQ(settings.websitesi_adresi, kBuiltIn.websitesi_adresi);
    EXPECT_EQ(settings.whatsapp_adresi, kBuiltIn.whatsapp_adresi);
    EXPECT_EQ(settings.telefon_adresi, kBuiltIn.telefon_adresi);
    EXPECT_EQ(settings.mail_adresi, kBuiltIn.mail_adresi);
    EXPECT_EQ(settings.guncelleme_adresi, u"https://firma.example/indir"_s);
    // Four from the file and two from the environment. The checks below index the list, so a wrong
    // size has to stop the test here.
    ASSERT_EQ(problems.size(), 6) << problems.join(u'\n').toStdString();
    // File complaints come first, in line order and counted from 1, then those of the environment
    // under the variable's name.
    EXPECT_TRUE(problems[0].startsWith(path + u":1: websitesi_adresi must be a https or http address"_s));
    EXPECT_TRUE(problems[1].startsWith(path + u":2: not a line"_s));
    EXPECT_TRUE(problems[2].startsWith(path + u":3: unknown setting telefonadresi"_s));
    EXPECT_TRUE(problems[3].startsWith(path + u":4: mail_adresi must be a mailto address"_s));
    EXPECT_TRUE(problems[4].startsWith(u"VADE_TELEFON_ADRESI: telefon_adresi must be a tel address"_s));
    EXPECT_TRUE(problems[5].startsWith(u"VADE_WHATSAPP_ADRESI: whatsapp_adresi"_s));
}

// Passes the built-in addresses through the environment, so that they meet the same checks as a
// user's values. Only the complaints matter here; an empty address raises none.
TEST_F(LinkSettingsOverride, TheBuildsOwnAddressesAreUsable) {
    QProcessEnvironment environment;
    const LinkSettings built = built_in_link_settings();
    const QString values[] = {built.telefon_adresi, built.mail_adresi, built.websitesi_adresi,
                              built.whatsapp_adresi, built.guncelleme_adresi};
    // Paired with values by position, so both lists must keep the same order.
    const char* const names[] = {"VADE_TELEFON_ADRESI", "VADE_MAIL_ADRESI", "VADE_WEBSITESI_ADRESI",
                                 "VADE_WHATSAPP_ADRESI", "VADE_GUNCELLEME_ADRESI"};
    for (int i = 0; i < 5; ++i)
        environment.insert(QString::fromLatin1(names[i]), values[i]);
    resolve(environment);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(link_settings_file().endsWith(u"/links.conf"_s));
}

} // namespace
