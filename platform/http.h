#pragma once

#include "bounds/answer_limits.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

struct HttpRequest {
    QString url;
    std::vector<std::pair<QString, QString>> form; // sent URL-encoded, UTF-8, in this order
    // The most of the answer's body that is read; a longer answer is dropped whole.
    qint64 max_bytes = bounds::kShortAnswerBytes;
    // From sending to the answer's last byte, however slowly the bytes come.
    int deadline_ms = bounds::kRequestDeadlineMs;
};

// Posts a form and hands back the response body whatever the status code; the empty text when no
// connection could be made, the time limit or the deadline ran out, or the body is longer than the
// request allows. `done` runs on the app thread.
class Http {
public:
    virtual ~Http() = default;
    virtual void post(const HttpRequest& request, std::function<void(QString body)> done) = 0;
};

} // namespace platform
