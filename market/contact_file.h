#pragma once

#include <QString>
#include <optional>

// "/user.sav" in the data folder: the first contact text given with an offer, the whole file being
// the text (UTF-8, no line end).

// Writes the text only when the file does not exist yet; later offers never change it.
void iletisimi_bir_kez_yaz(const QString& folder, const QString& iletisim);

// The saved text when it holds at least 6 characters; shorter texts are not a contact.
std::optional<QString> kayitli_iletisim(const QString& folder);
