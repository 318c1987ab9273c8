#include "desktop/qt_platform.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

QtClock::QtClock() : started_(QDateTime::currentDateTime()), started_ms_(monotonic_ms()) {
    const int offset_days = qEnvironmentVariableIntValue("VADE_CLOCK_OFFSET_DAYS");
    started_ = started_.addDays(offset_days);
    bool set = false;
    const double day_seconds = qEnvironmentVariable("VADE_CLOCK_DAY_SECONDS").toDouble(&set);
    if (set && day_seconds > 0)
        speed_ = 86'400.0 / day_seconds;
    adjusted_ = offset_days != 0 || speed_ != 1.0;
}

QDateTime QtClock::now() const {
    if (!adjusted_)
        return QDateTime::currentDateTime();
    return started_.addMSecs(static_cast<qint64>(static_cast<double>(monotonic_ms() - started_ms_) * speed_));
}

qint64 QtClock::real_ms_until(const QDateTime& when) const {
    return static_cast<qint64>(static_cast<double>(now().msecsTo(when)) / speed_);
}

qint64 QtClock::monotonic_ms() const {
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

QString QtServices::version() const {
    return QStringLiteral(VADE_VERSION_DIGITS);
}

QString QtServices::system_language() const {
    return QLocale::languageToCode(QLocale::system().language());
}

void QtServices::quit() {
    QCoreApplication::quit();
}

void QtHttp::post(const platform::HttpRequest& request, std::function<void(QString)> done) {
    QByteArray body;
    for (const auto& [key, value] : request.form) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    QNetworkRequest http_request{QUrl(request.url)};
    http_request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    http_request.setTransferTimeout(kTimeLimitMs);
    QNetworkReply* reply = network_.post(http_request, body);
    // An answer that grows past its bound, or a server that keeps a trickle going past the deadline,
    // is cut off at once: nothing of it is kept or handed on.
    const qint64 max_bytes = request.max_bytes;
    auto dropped = std::make_shared<bool>(false);
    auto drop = [reply, dropped] {
        if (!*dropped) {
            *dropped = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, max_bytes, drop] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > max_bytes)
            drop();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, max_bytes, drop] {
        if (reply->bytesAvailable() > max_bytes)
            drop();
    });
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, drop);
    deadline->start(request.deadline_ms);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, dropped, done = std::move(done)] {
        reply->deleteLater();
        // A status line means the server answered: its body counts whatever the code.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        done(answered && !*dropped ? QString::fromUtf8(reply->readAll()) : QString());
    });
}

void QtLog::info(const QString& line) {
    std::fprintf(stderr, "vade: %s\n", line.toUtf8().constData());
}

void QtLog::error(const QString& line) {
    std::fprintf(stderr, "vade: error: %s\n", line.toUtf8().constData());
}

namespace {

// Whether the desktop names a program for links of `scheme`. Qt hands a link to xdg-open and calls that
// a success, even where xdg-open then finds nothing for it (no dialler for "tel:" on most desktops); the
// desktop's own list of handlers says so beforehand. Where that list cannot be asked, Qt decides.
bool desktop_handles(const QString& scheme) {
    const QString query = QStandardPaths::findExecutable(u"xdg-mime"_s);
    if (query.isEmpty())
        return true;
    QProcess process;
    process.start(query, {u"query"_s, u"default"_s, u"x-scheme-handler/"_s + scheme});
    if (!process.waitForFinished(2000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished(500);
        return true;
    }
    return !process.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool QtLinks::open(const QString& address) {
    // A telephone link written "tel://+90..." would be a host with a '+', which no URL allows: the
    // desktop's diallers take the number after "tel:".
    QString url = address;
    if (url.startsWith(u"tel://"_s))
        url.remove(4, 2);
    const QUrl link(url);
    if (!desktop_handles(link.scheme()) || !QDesktopServices::openUrl(link)) {
        log_.error(u"Nothing could open "_s + address);
        return false;
    }
    return true;
}

void QtLinks::copy(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
