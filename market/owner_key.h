#pragma once

#include "platform/log.h"

#include <QString>
#include <optional>

// The installation's owner key: 256 random bits from the system's cryptographic source, hex-encoded,
// made the first time it is needed and kept in `folder` as "owner.key", readable by its owner only.
// The server keeps only a salted hash of it; only this key withdraws this installation's offers.
// Nothing when the key can neither be read nor made (the error is logged, never the key).
std::optional<QString> sahip_anahtari(const QString& folder, platform::Log& log);

// An owner.key that holds no key is moved aside now, as `sahip_anahtari` would before making a new
// one, so that the user can be told at start-up: the name it has now. Empty when the file holds a key,
// is missing, or cannot be read or moved (logged).
QString bozuk_anahtari_ayir(const QString& folder, platform::Log& log);

// The file name of the key inside the data folder.
inline constexpr char16_t kSahipAnahtariDosyasi[] = u"owner.key";
