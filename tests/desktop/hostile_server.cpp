/*
 * Accepts loopback connections, gathers each request until its head and body are complete, then
 * writes the answer set through answer(). A timer sends it byte by byte, or write_more sends it in
 * large pieces and runs again whenever the socket has passed bytes on. Both ways count down what
 * is left, move a position through the repeated body and add to sent_.
 */
#include "hostile_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Writes are handed over in pieces of this size, with at most this much waiting in the socket.
constexpr qint64 kPiece = 64 * 1024;

} // namespace

HostileServer::HostileServer() {
    // Port 0 lets the system pick a free port, which url() reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

QString HostileServer::url() const {
    return u"http://127.0.0.1:%1"_s.arg(server_.serverPort());
}

void HostileServer::serve(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
        request->append(socket->readAll());
        const qsizetype head_end = request->indexOf("\r\n\r\n");
        if (head_end < 0 || request->isNull())
            return;
        // The lower-cased copy serves only the search; its positions match the original, from
        // which the value is cut. 15 is the length of "content-length:", and without that header
        // the request counts as having no body.
        const qsizetype length_at = request->toLower().indexOf("content-length:");
        const qint64 length =
            length_at < 0 ? 0
                          : request->mid(length_at + 15, request->indexOf('\r', length_at) - length_at - 15)
                                .trimmed()
                                .toLongLong();
        if (request->size() < head_end + 4 + length)
            return;
        *request = QByteArray(); // answered: later bytes are ignored
        const Answer a = answer_;
        const qint64 size = a.size > 0 ? a.size : a.body.size();
        QByteArray head =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n";
        if (a.with_length)
            head += "Content-Length: " + QByteArray::number(size) + "\r\n";
        socket->write(head + "\r\n");
        // Shared, because the callbacks below go on counting after this one has returned.
        auto left = std::make_shared<qint64>(size);
        auto at = std::make_shared<qint64>(0);
        if (a.drip_ms > 0) {
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [this, socket, left, at, a] {
                if (*left == 0 || socket->state() != QAbstractSocket::ConnectedState)
                    return;
                socket->write(a.body.mid(*at % a.body.size(), 1));
                ++*at;
                --*left;
                ++sent_;
            });
            drip->start(a.drip_ms);
            return;
        }
        connect(socket, &QTcpSocket::bytesWritten, socket,
                [this, socket, left, at] { write_more(socket, *left, *at); });
        write_more(socket, *left, *at);
    });
}

// Queues another piece only while less than kPiece is waiting, so the repeated body is never built
// whole in memory.
void HostileServer::write_more(QTcpSocket* socket, qint64& left, qint64& at) {
    const QByteArray& body = answer_.body;
    while (left > 0 && socket->bytesToWrite() < kPiece &&
           socket->state() == QAbstractSocket::ConnectedState) {
        const qint64 n = std::min(kPiece, left);
        QByteArray piece;
        piece.reserve(static_cast<qsizetype>(n));
        // Copies runs up to the end of the body and then starts over: with a body of 10 bytes, at
        // = 8 and n = 25, it takes 2, 10, 10 and 3 bytes and leaves at = 33.
        while (piece.size() < n) {
            const qsizetype from = static_cast<qsizetype>(at % body.size());
            const qsizetype take =
                static_cast<qsizetype>(std::min<qint64>(body.size() - from, n - piece.size()));
            piece.append(body.constData() + from, take);
            at += take;
        }
        socket->write(piece);
        left -= n;
        sent_ += n;
    }
    // Closing waits for the socket's buffer to drain as well; the last bytesWritten leads here.
    // Without a Content-Length this close is what marks the end of the body.
    if (left == 0 && socket->bytesToWrite() == 0)
        socket->disconnectFromHost();
}
