#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

// An HTTP server on loopback that answers every request as a broken or hostile server would: a body
// of any size, with or without its length, all at once or one byte at a time. It runs on the test's
// own event loop and stops writing once the client has gone.
class HostileServer : public QObject {
public:
    struct Answer {
        QByteArray body; // repeated until `size` bytes are written
        qint64 size = 0; // 0: the body once
        bool with_length = true;
        int drip_ms = 0; // > 0: one byte each this many milliseconds
    };

    HostileServer();
    QString url() const;
    void answer(Answer answer) { answer_ = std::move(answer); }
    // The bytes of bodies written so far, over every connection.
    qint64 sent() const { return sent_; }

private:
    void serve(class QTcpSocket* socket);
    void write_more(QTcpSocket* socket, qint64& left, qint64& at);

    QTcpServer server_;
    Answer answer_;
    qint64 sent_ = 0;
};
