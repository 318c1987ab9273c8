/*
 * Keeps the first contact text in a file and reads it back; a file that cannot be opened is passed
 * over silently on writing and gives none on reading.
 */
#include "market/contact_file.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

QString path_in(const QString& folder) {
    return folder + u"/user.sav"_s;
}

} // namespace

void iletisimi_bir_kez_yaz(const QString& folder, const QString& iletisim) {
    QFile file(path_in(folder));
    // NewOnly: a file that appeared meanwhile is kept, never overwritten.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.write(iletisim.toUtf8());
}

std::optional<QString> kayitli_iletisim(const QString& folder) {
    QFile file(path_in(folder));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    // Counted in UTF-16 units after decoding, not in bytes: "ğğğğğ" takes 10 bytes but counts as 5
    // and gives none.
    if (text.size() < 6)
        return std::nullopt;
    return text;
}
