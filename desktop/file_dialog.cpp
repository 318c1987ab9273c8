/*
 * Opens a file dialog without blocking: choose() returns at once, and the path arrives later
 * through the callback.
 */
#include "desktop/file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

using namespace Qt::StringLiterals;

void FileDialog::choose(Purpose purpose, const QString& title, const QString& suggested,
                        const QString& filter, Chosen chosen) {
    auto* dialog = new QFileDialog(QApplication::activeWindow(), title, QDir::homePath(), filter);
    dialog->setObjectName(u"dosya_secimi"_s);
    // The dialog outlives this call, so it frees itself once it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (purpose == Purpose::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(suggested);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    // The signal comes only when a file is accepted: after a cancel, `chosen` is not called.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen = std::move(chosen)](const QString& path) { chosen(path); });
    dialog->open();
}
