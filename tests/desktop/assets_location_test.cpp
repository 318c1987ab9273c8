/*
 * Checks which of three folders the app takes its assets from, by building a small install tree
 * for each case and comparing the path returned. A configured folder comes first, then the
 * build's, then the installed one, and the build's again when neither of those two has the
 * template.
 */
#include "desktop/assets_location.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A prefix with bin/, and the build's assets/ and an installed share/vade/assets/ as each case has them.
TEST(AssetsLocation, TheSettingThenTheBuildsFolderThenTheInstalledOne) {
    // "/elsewhere" is never created here, so a configured folder is returned without a look for
    // the template.
    enum Expect { Configured, Built, Installed };
    const struct {
        const char* name;
        QString configured;
        bool built_has_template, installed_has_template;
        Expect expect;
    } cases[] = {
        {"installed only", {}, false, true, Installed},
        {"a build runs its own", {}, true, true, Built},
        {"the setting wins", u"/elsewhere"_s, true, true, Configured},
        {"a folder without the template is not the assets: errors name the build's", {}, false, false, Built},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString bin = root.filePath(u"bin"_s);
        const QString built = root.filePath(u"assets"_s);
        const QString installed = root.filePath(u"share/vade/assets"_s);
        for (const QString& folder : {bin, built, installed})
            QDir().mkpath(folder);
        // An empty manager.db is enough: its presence marks a folder as the assets, not its
        // content.
        if (c.built_has_template)
            QFile(built + u"/manager.db"_s).open(QIODevice::WriteOnly);
        if (c.installed_has_template)
            QFile(installed + u"/manager.db"_s).open(QIODevice::WriteOnly);
        const QString expected = c.expect == Configured ? c.configured
                                 : c.expect == Built    ? built
                                                        : installed;
        // The installed path is given relative to bin, yet the expected one has no "..", so the
        // result must come back resolved.
        EXPECT_EQ(find_assets_folder(c.configured, bin, u"../share/vade/assets"_s), expected);
    }
}

} // namespace
