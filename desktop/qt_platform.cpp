#include "desktop/qt_platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLocale>
#include <QNetworkReply>
#include <QUrl>
#include <cstdio>

using namespace Qt::StringLiterals;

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
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        reply->deleteLater();
        // A status line means the server answered: its body counts whatever the code.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        done(answered ? QString::fromUtf8(reply->readAll()) : QString());
    });
}

void QtLog::info(const QString& line) {
    std::fprintf(stderr, "vade: %s\n", line.toUtf8().constData());
}

void QtLog::error(const QString& line) {
    std::fprintf(stderr, "vade: error: %s\n", line.toUtf8().constData());
}

void QtLinks::open(const QString& address) {
    // A telephone link written "tel://+90..." would be a host with a '+', which no URL allows: the
    // desktop's diallers take the number after "tel:".
    QString url = address;
    if (url.startsWith(u"tel://"_s))
        url.remove(4, 2);
    if (!QDesktopServices::openUrl(QUrl(url)))
        log_.error(u"Nothing could open "_s + address);
}
