#include "market/owner_key.h"

#include <QFile>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kKeyBytes = 32;

// The key a file holds: 64 hex digits, in either case and with blanks or a line end around them, as
// an editor or a copy by hand may leave it. The server knows the key by its lower-case form.
std::optional<QByteArray> key_in(const QByteArray& text) {
    const QByteArray key = text.trimmed().toLower();
    if (key.size() != 2 * kKeyBytes)
        return std::nullopt;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    return key;
}

// Moves a file that holds no key to a name of its own beside it, never over another: whatever it was,
// it may be the only copy of a key that still withdraws offers. The name it got; empty when it stays.
QByteArray keep_aside(const QByteArray& path) {
    for (int n = 1; n < 1000; ++n) {
        const QByteArray aside = path + ".unreadable" + (n == 1 ? QByteArray() : "-" + QByteArray::number(n));
        if (::link(path.constData(), aside.constData()) == 0) {
            ::unlink(path.constData());
            return aside;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

QString system_error(const char* what) {
    return QString::fromUtf8(what) + u": "_s + QString::fromLocal8Bit(std::strerror(errno));
}

std::optional<QByteArray> random_hex(platform::Log& log) {
    std::array<unsigned char, kKeyBytes> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            log.error(system_error("The system's random source cannot be read"));
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
    }
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), kKeyBytes).toHex();
}

// Written to a private temporary file and renamed over the name, so that a crash never leaves half a
// key, and created 0600 so that no other user can read it even for a moment.
bool write_private(const QByteArray& path, const QByteArray& text, platform::Log& log) {
    const QByteArray temporary = path + ".new";
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        log.error(system_error("The owner key cannot be created"));
        return false;
    }
    bool ok = ::write(fd, text.constData(), static_cast<std::size_t>(text.size())) == text.size() &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.constData(), path.constData()) != 0) {
        log.error(system_error("The owner key cannot be stored"));
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

QByteArray key_path(const QString& folder) {
    return QFile::encodeName(folder + u"/"_s + QString::fromUtf16(kSahipAnahtariDosyasi));
}

struct KeyFile {
    bool exists = false;
    bool unreadable = false; // there, but read() fails (logged)
    std::optional<QByteArray> key;
};

KeyFile read_key(const QByteArray& path, platform::Log& log) {
    KeyFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.unreadable = errno != ENOENT;
        if (file.unreadable)
            log.error(system_error("The owner key cannot be read"));
        return file;
    }
    file.exists = true;
    // Room for a key with blanks around it; a longer file holds no key.
    std::array<char, 4 * kKeyBytes> buffer{};
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    const int read_error = errno;
    // A copy restored with looser rights is tightened again.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
        ::fchmod(fd, 0600);
    ::close(fd);
    if (got < 0) {
        errno = read_error;
        log.error(system_error("The owner key cannot be read"));
        file.unreadable = true;
        return file;
    }
    file.key = key_in(QByteArray(buffer.data(), got));
    return file;
}

// The name a file that holds no key now has; empty when it could not be moved and stays (logged).
QString set_aside(const QByteArray& path, platform::Log& log) {
    const QByteArray aside = keep_aside(path);
    if (aside.isEmpty()) {
        log.error(
            system_error("The owner key file holds no key and cannot be kept aside; it is left as it is"));
        return {};
    }
    log.error(u"The owner key file holds no key; it is kept as %1 and a new key is made when one is needed, "
              u"so offers made with the old one can be withdrawn only once it is put back."_s.arg(
                  QFile::decodeName(aside)));
    return QFile::decodeName(aside);
}

} // namespace

QString bozuk_anahtari_ayir(const QString& folder, platform::Log& log) {
    const QByteArray path = key_path(folder);
    const KeyFile file = read_key(path, log);
    if (!file.exists || file.unreadable || file.key)
        return {};
    return set_aside(path, log);
}

std::optional<QString> sahip_anahtari(const QString& folder, platform::Log& log) {
    const QByteArray path = key_path(folder);
    const KeyFile file = read_key(path, log);
    if (file.unreadable)
        return std::nullopt;
    if (file.key)
        return QString::fromLatin1(*file.key);
    if (file.exists && set_aside(path, log).isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> key = random_hex(log);
    if (!key || !write_private(path, *key, log))
        return std::nullopt;
    return QString::fromLatin1(*key);
}
