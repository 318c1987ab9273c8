/*
 * Carries one mail over SMTP or one POST over HTTPS and turns the outcome into a SendResult. Both
 * paths make an Easy, check the values that will go into command or header lines, set the shared
 * options, then run a single blocking transfer. What the server says is gathered by callbacks
 * while that transfer runs: the SMTP dialogue in a transcript, the web hook's status line and
 * first body bytes in a HookAnswer. Only afterwards is it decided whether a failure may pass or is
 * a refusal for good. No state is kept between calls except the loaded library.
 */
#include "channels/curl_send.h"

#include "channels/curl_library.h"
#include "channels/server_reply.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace channels {

namespace {

// Owns the handle and the string list, which libcurl does not copy, so the list has to last until
// the transfer is over. Both stay null when the library could not be loaded; callers must test
// `handle` before setting anything.
struct Easy {
    explicit Easy(const CurlLibrary* library)
        : curl(library), handle(library ? library->easy_init() : nullptr) {}
    ~Easy() {
        if (!curl)
            return;
        curl->slist_free_all(list);
        curl->easy_cleanup(handle);
    }
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;
    // Options and header lines, through the library as it was opened.
    template <typename Value> void set(CURLoption option, Value value) {
        curl->easy_setopt(handle, option, value);
    }
    void add_line(const char* line) { list = curl->slist_append(list, line); }
    const CurlLibrary* curl;
    CURL* handle;
    curl_slist* list = nullptr;
    // Starts as zeros, so that `finish` finds an empty text when libcurl wrote no detail of its
    // own.
    char error[CURL_ERROR_SIZE] = {};
};

struct Upload {
    const QByteArray& bytes;
    qsizetype sent = 0;
};

size_t read_upload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    // Never more than the buffer holds or the message has left. With a 65536-byte buffer, a
    // message of 100000 bytes goes as 65536, then 34464; a further call returns 0, which libcurl
    // takes as the end of the data.
    const size_t n = std::min<size_t>(size * count, static_cast<size_t>(upload->bytes.size() - upload->sent));
    std::memcpy(buffer, upload->bytes.constData() + upload->sent, n);
    upload->sent += static_cast<qsizetype>(n);
    return n;
}

// The web hook's status line and the start of its body: what it says when it refuses.
struct HookAnswer {
    QByteArray status_line;
    QByteArray body;
};

size_t keep_status_line(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<HookAnswer*>(user);
    const QByteArrayView line(data, static_cast<qsizetype>(size * count));
    // A 100 Continue comes before the answer: the last status line counts.
    if (line.startsWith("HTTP/"))
        answer->status_line = line.trimmed().toByteArray();
    // Any count other than the one given would make libcurl abort the transfer, so lines that are
    // not kept are reported as taken too.
    return size * count;
}

size_t keep_body_start(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<HookAnswer*>(user);
    // Once 4 * kReplyLength bytes are held, room is 0 and the rest is dropped, so a long answer
    // cannot fill the memory. The full count is still returned to let the transfer finish.
    const qsizetype room = std::max<qsizetype>(0, 4 * kReplyLength - answer->body.size());
    answer->body.append(data, std::min(room, static_cast<qsizetype>(size * count)));
    return size * count;
}

// libcurl's account of the SMTP exchange, which is the only place the server's words are found.
int follow_smtp(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* transcript = static_cast<SmtpTranscript*>(user);
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    if (type == CURLINFO_HEADER_OUT)
        transcript->sent(bytes);
    else if (type == CURLINFO_HEADER_IN)
        transcript->received(bytes);
    return 0;
}

void common(Easy& e, int timeout_s, const QString& ca_file) {
    e.set(CURLOPT_ERRORBUFFER, e.error);
    e.set(CURLOPT_NOSIGNAL, 1L); // worker threads: no alarm signals
    e.set(CURLOPT_TIMEOUT, static_cast<long>(timeout_s));
    // Connecting gets at most 20 s of the whole: a timeout of 60 gives 20, a timeout of 10 gives
    // 10.
    e.set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::min(timeout_s, 20)));
    e.set(CURLOPT_SSL_VERIFYPEER, 1L);
    e.set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_file.isEmpty())
        e.set(CURLOPT_CAINFO, ca_file.toLocal8Bit().constData());
}

// Prefers the detailed text in the error buffer to the general one for the code. It never sets
// `refused`: that needs the server's answer, which only the callers have.
SendResult finish(Easy& e, CURLcode rc) {
    if (rc == CURLE_OK)
        return {true, {}, false, {}};
    const QString detail = QString::fromUtf8(e.error).trimmed();
    return {false, detail.isEmpty() ? QString::fromUtf8(e.curl->easy_strerror(rc)) : detail, false, {}};
}

// An IPv6 address needs brackets, or its colons would run into the port's: "::1" with port 465
// becomes "[::1]:465".
QByteArray host_part(const QString& host) {
    return host.contains(u':') ? "[" + host.toUtf8() + "]" : host.toUtf8();
}

bool one_line(const QString& value) {
    return !value.contains(u'\n') && !value.contains(u'\r');
}

} // namespace

bool header_name(const QString& name) {
    if (name.isEmpty())
        return false;
    // isLetterOrNumber also accepts letters such as é, so the limit of 0x80 keeps the name to
    // ASCII. This also makes the later toLatin1 lossless.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && !QStringView(u"!#$%&'*+-.^_`|~").contains(c))
            return false;
    return true;
}

SendResult send_mail(const MailChannel& mail, const QString& password, const QByteArray& message) {
    Easy e(curl_library());
    if (!e.handle)
        return {false, u"libcurl could not start"_s, false, {}};
    // A line break inside an address could end the SMTP command early and start another, so such
    // values are turned away before any connection is made.
    if (!one_line(mail.from) || !one_line(mail.to) || !one_line(mail.user) || !one_line(password))
        return {false, u"a line break in the mail settings"_s, false, {}};
    const bool implicit = mail.security == MailSecurity::Tls;
    const QByteArray url = (implicit ? "smtps://" : "smtp://") + host_part(mail.host.trimmed()) + ":" +
                           QByteArray::number(mail.port);
    common(e, mail.timeout_s, mail.ca_file);
    e.set(CURLOPT_URL, url.constData());
    e.set(CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // STARTTLS or nothing: a server that does not offer it gets no message and no password.
    if (!implicit)
        e.set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    const QByteArray user = mail.user.toUtf8(), secret = password.toUtf8();
    if (!mail.user.isEmpty()) {
        e.set(CURLOPT_USERNAME, user.constData());
        e.set(CURLOPT_PASSWORD, secret.constData());
    }
    const QByteArray from = "<" + mail.from.toUtf8() + ">", to = "<" + mail.to.toUtf8() + ">";
    e.set(CURLOPT_MAIL_FROM, from.constData());
    // Appending to an empty list creates its head, so the line must be added before `e.list` is
    // handed over below.
    e.add_line(to.constData());
    e.set(CURLOPT_MAIL_RCPT, e.list);
    Upload upload{message};
    e.set(CURLOPT_UPLOAD, 1L);
    e.set(CURLOPT_READFUNCTION, &read_upload);
    e.set(CURLOPT_READDATA, &upload);
    e.set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    SmtpTranscript transcript;
    e.set(CURLOPT_DEBUGFUNCTION, &follow_smtp);
    e.set(CURLOPT_DEBUGDATA, &transcript);
    // libcurl calls the debug function only in verbose mode; without this the transcript stays
    // empty and no refusal is ever recognised.
    e.set(CURLOPT_VERBOSE, 1L);
    SendResult result = finish(e, e.curl->easy_perform(e.handle));
    if (!result.ok) {
        result.refused = transcript.refused_for_good();
        result.reply = transcript.last_reply();
    }
    return result;
}

SendResult post_hook(const HookChannel& hook, const QString& token, const Message& message) {
    Easy e(curl_library());
    if (!e.handle)
        return {false, u"libcurl could not start"_s, false, {}};
    const bool json = hook.format == HookFormat::Json;
    const QByteArray body = json ? message.json : message.plain().toUtf8();
    e.add_line(json ? "Content-Type: application/json" : "Content-Type: text/plain; charset=utf-8");
    QByteArray token_line;
    // With either the name or the token empty, the message is posted without a token line rather
    // than rejected.
    if (!hook.token_header.isEmpty() && !token.isEmpty()) {
        if (!header_name(hook.token_header) || !one_line(token))
            return {false, u"the token header cannot be sent as it stands"_s, false, {}};
        token_line = hook.token_header.toLatin1() + ": " + token.toUtf8();
        e.add_line(token_line.constData());
    }
    const QByteArray url = hook.url.trimmed().toUtf8();
    common(e, hook.timeout_s, hook.ca_file);
    e.set(CURLOPT_URL, url.constData());
    // Only HTTPS, and no redirect: the token goes to the address the user gave and nowhere else.
    e.set(CURLOPT_PROTOCOLS_STR, "https");
    e.set(CURLOPT_FOLLOWLOCATION, 0L);
    e.set(CURLOPT_HTTPHEADER, e.list);
    // libcurl keeps this pointer and does not copy the bytes, so `body` must live, unchanged,
    // until the transfer returns.
    e.set(CURLOPT_POSTFIELDS, body.constData());
    e.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    HookAnswer answer;
    e.set(CURLOPT_HEADERFUNCTION, &keep_status_line);
    e.set(CURLOPT_HEADERDATA, &answer);
    e.set(CURLOPT_WRITEFUNCTION, &keep_body_start);
    e.set(CURLOPT_WRITEDATA, &answer);
    const CURLcode rc = e.curl->easy_perform(e.handle);
    // The transfer itself failed, so there is no answer to judge: the result is not a refusal and
    // may be tried again.
    if (rc != CURLE_OK)
        return finish(e, rc);
    long status = 0;
    e.curl->easy_getinfo(e.handle, CURLINFO_RESPONSE_CODE, &status);
    // Since redirects are not followed, a 302 counts as a failure, but like a 500 it is not a
    // refusal.
    if (status >= 200 && status <= 299)
        return {true, {}, false, {}};
    // A timeout or "too many requests" passes; any other 4xx is the hook saying no to this message.
    const bool refused = status >= 400 && status <= 499 && status != 408 && status != 429;
    // Drops the protocol: "HTTP/1.1 403 Forbidden" leaves "403 Forbidden". Without a space indexOf
    // gives -1, and the whole line is kept.
    QByteArray said = answer.status_line.mid(answer.status_line.indexOf(' ') + 1);
    if (!answer.body.trimmed().isEmpty())
        said += ": " + answer.body;
    return {false, u"the web hook answered %1"_s.arg(status), refused, reply_text(said)};
}

} // namespace channels
