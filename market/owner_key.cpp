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

bool is_key(const QByteArray& text) {
    if (text.size() != 2 * kKeyBytes)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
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

} // namespace

std::optional<QString> sahip_anahtari(const QString& folder, platform::Log& log) {
    const QByteArray path = QFile::encodeName(folder + u"/"_s + QString::fromUtf16(kSahipAnahtariDosyasi));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        std::array<char, 2 * kKeyBytes + 1> buffer{};
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A copy restored with looser rights is tightened again.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
            ::fchmod(fd, 0600);
        ::close(fd);
        const QByteArray text(buffer.data(), got > 0 ? got : 0);
        if (is_key(text))
            return QString::fromLatin1(text);
        log.error(u"The owner key file is damaged; a new key is made, so earlier offers can no longer be "
                  u"withdrawn from this installation."_s);
    } else if (errno != ENOENT) {
        log.error(system_error("The owner key cannot be read"));
        return std::nullopt;
    }
    const std::optional<QByteArray> key = random_hex(log);
    if (!key || !write_private(path, *key, log))
        return std::nullopt;
    return QString::fromLatin1(*key);
}
