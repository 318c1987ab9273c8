#pragma once

#include "channels/channel_settings.h"
#include "channels/delivery_ledger.h"
#include "channels/delivery_pass.h"
#include "shell/process_context.h"
#include "ui/tree.h"

#include <QDateTime>
#include <vector>

namespace channels {

class DeliveryWorker;

// The channels' part of the settings panel and what the window does with them: fills the fields from
// channels.conf when the panel opens, saves them (the secrets through the worker), sends a test, and
// asks the worker for a pass every minute. Reminders not sent for a day are named on the main panel.
class ChannelsSection {
public:
    static constexpr qint64 kPassEveryS = 60;

    ChannelsSection(ProcessContext& context, ui::Tree& screen);
    ChannelsSection(const ChannelsSection&) = delete;
    ChannelsSection& operator=(const ChannelsSection&) = delete;

    void start_up();
    // True while a test or a save waits for its answer, so that the window keeps its frames coming.
    bool frame();

private:
    QString line(int n) const;
    DeliveryWorker* worker() const { return context_.channel_worker; }
    void fill();
    // The fields as settings; false (and the status says why) when a channel that is on cannot be used.
    bool read_fields(ChannelSettings& settings);
    bool save();
    void test(Channel channel);
    void take_answers();
    QString secrets_note() const;
    void show_late(const std::vector<DeliveryLedger::Late>& late);
    void show_refused(const std::vector<Refusal>& refused);

    ProcessContext& context_;
    ui::Tree& screen_;
    ui::Element& panel_;
    ui::Element& status_;
    ui::Element& late_;
    ui::Element& mail_refused_;
    ui::Element& hook_refused_;
    bool was_open_ = false;
    QDateTime next_pass_;
    int first_request_;   // requests before it were an earlier screen's
    int waiting_for_ = 0; // the request whose answer the status waits for
    bool secrets_in_file_ = false;
    QString saved_text_;
};

} // namespace channels
