/*
 * Opens the real file dialog for saving and for opening, and checks the callback after accepting
 * or dismissing it. One FileDialog serves three dialogs in a row, with events processed between
 * them so that each is finished before the next is looked up.
 */
#include "desktop/file_dialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Finds the dialog by type and object name among the top-level widgets; null means none is open.
QFileDialog* open_dialog() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->objectName() == u"dosya_secimi")
            return dialog;
    return nullptr;
}

// The real dialog: saving offers the suggested name, opening takes an existing file, and a dismissed
// dialog answers nothing.
TEST(FileDialog, AnswersWithThePickedPathOnlyWhenTheUserChoseOne) {
    QTemporaryDir dir;
    const QString existing = dir.path() + u"/in.csv"_s;
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    FileDialog files;
    std::optional<QString> chosen;
    auto remember = [&chosen](const QString& path) { chosen = path; };

    files.choose(platform::FileChooser::Purpose::Save, u"Export as CSV"_s, u"vade.csv"_s, u"CSV (*.csv)"_s,
                 remember);
    QFileDialog* save = open_dialog();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->windowTitle(), u"Export as CSV"_s);
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(save->selectedFiles().value(0).endsWith(u"/vade.csv"_s));
    save->selectFile(dir.path() + u"/out.csv"_s);
    // The accept slot is invoked by name through the meta-object, as it is protected in
    // QFileDialog. The direct call runs the callback before the next line checks its result.
    QMetaObject::invokeMethod(save, "accept", Qt::DirectConnection);
    EXPECT_EQ(chosen, dir.path() + u"/out.csv"_s);
    QApplication::processEvents();

    // Clears the saved path, so that a value seen after the dismissal could only come from the
    // second dialog.
    chosen.reset();
    files.choose(platform::FileChooser::Purpose::Open, u"Import from CSV"_s, {}, u"CSV (*.csv)"_s, remember);
    QFileDialog* dismissed = open_dialog();
    ASSERT_NE(dismissed, nullptr);
    EXPECT_EQ(dismissed->fileMode(), QFileDialog::ExistingFile);
    dismissed->reject();
    EXPECT_FALSE(chosen.has_value());
    QApplication::processEvents();

    files.choose(platform::FileChooser::Purpose::Open, u"Import from CSV"_s, {}, u"CSV (*.csv)"_s, remember);
    QFileDialog* open = open_dialog();
    ASSERT_NE(open, nullptr);
    // The file was created at the start because this mode accepts existing files only.
    open->selectFile(existing);
    QMetaObject::invokeMethod(open, "accept", Qt::DirectConnection);
    EXPECT_EQ(chosen, existing);
}

} // namespace
