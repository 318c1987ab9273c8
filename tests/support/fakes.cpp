/*
 * Keeps scripted and waiting HTTP answers, and searches logged errors by substring.
 */
#include "fakes.h"

void FakeHttp::post(const platform::HttpRequest& request, std::function<void(QString)> done) {
    requests.push_back(request);
    QString komut;
    for (const auto& [key, value] : request.form)
        if (key == u"komut")
            komut = value;
    // A scripted answer arrives before post returns.
    if (auto it = scripted_.find(komut); it != scripted_.end())
        done(it->second);
    else
        pending.push_back({request, std::move(done)});
}

bool FakeHttp::answer_next(const QString& body) {
    if (pending.empty())
        return false;
    // Taken off the queue before the callback runs, since the callback may post again and add to
    // it.
    Pending next = std::move(pending.front());
    pending.pop_front();
    next.done(body);
    return true;
}

bool RecordingLog::has_error(const QString& part) const {
    for (const QString& line : errors)
        if (line.contains(part))
            return true;
    return false;
}
