#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

struct HttpRequest {
    QString url;
    std::vector<std::pair<QString, QString>> form; // sent URL-encoded, UTF-8, in this order
};

// Posts a form and hands back the response body whatever the status code; the empty text when no
// connection could be made or the time limit ran out. `done` runs on the app thread.
class Http {
public:
    virtual ~Http() = default;
    virtual void post(const HttpRequest& request, std::function<void(QString body)> done) = 0;
};

} // namespace platform
