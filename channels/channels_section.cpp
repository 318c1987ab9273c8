/*
 * Runs the channel part of the settings panel and starts the regular delivery passes. frame drives
 * it: it fills the fields when the panel opens, takes the worker's answers and, once next_pass_ is
 * reached, asks for a pass with the settings in the file. Clicks go through save, which checks and
 * writes the settings and hands typed secrets to the worker; test saves first, then asks for a
 * trial send. Request numbers tie answers to what the status waits for. start_up comes before the
 * first frame, since it sets the options and the first pass time.
 */
#include "channels/channels_section.h"

#include "channels/channel_lines.h"
#include "channels/delivery_worker.h"
#include "channels/late_notice.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <tuple>

using namespace Qt::StringLiterals;

namespace channels {

namespace {

ui::Element& named(ui::Tree& screen, QStringView name) {
    if (ui::Element* e = screen.find(name))
        return *e;
    throw std::logic_error("The screen layout has no element " + name.toString().toStdString());
}

// Requests are numbered for the whole process: a rebuilt screen never takes an older screen's answer
// for its own.
int next_request() {
    static std::atomic<int> last{0};
    // Starts at 1, which leaves 0 free to mean that no answer is awaited.
    return ++last;
}

} // namespace

// The number drawn into first_request_ splits requests by screen: those asked by earlier builds
// are lower, those of this one higher.
ChannelsSection::ChannelsSection(ProcessContext& context, ui::Tree& screen)
    : context_(context), screen_(screen), panel_(named(screen, u"settings_panel")),
      status_(named(screen, u"channels_status")), late_(named(screen, u"channels_late")),
      mail_refused_(named(screen, u"channels_mail_refused")),
      hook_refused_(named(screen, u"channels_hook_refused")), first_request_(next_request()) {
    named(screen, u"channels_save").on_click([this] {
        // A failed save has put its own reason in the status, so the saved text is set only on
        // success.
        if (save())
            status_.set_text(saved_text_);
    });
    named(screen, u"channels_mail_test").on_click([this] { test(Channel::Mail); });
    named(screen, u"channels_hook_test").on_click([this] { test(Channel::Hook); });
}

QString ChannelsSection::line(int n) const {
    return context_.localizations.language(context_.shared.dildegeri, n);
}

void ChannelsSection::start_up() {
    using namespace channel_lines;
    const std::pair<QStringView, int> captions[] = {
        {u"channels_heading", kHeading},
        {u"channels_mail_caption", kMailOn},
        {u"channels_mail_server_caption", kMailServer},
        {u"channels_mail_port_caption", kPort},
        {u"channels_mail_security_caption", kSecurity},
        {u"channels_mail_user_caption", kUser},
        {u"channels_mail_password_caption", kPassword},
        {u"channels_mail_from_caption", kFrom},
        {u"channels_mail_to_caption", kTo},
        {u"channels_mail_test_text", kTestMail},
        {u"channels_hook_caption", kHookOn},
        {u"channels_hook_url_caption", kHookAddress},
        {u"channels_hook_format_caption", kHookFormat},
        {u"channels_hook_token_header_caption", kTokenHeader},
        {u"channels_hook_token_caption", kToken},
        {u"channels_hook_test_text", kTestHook},
        {u"channels_digest_caption", kDigest},
        {u"channels_save_text", kSave},
    };
    for (const auto& [name, n] : captions)
        named(screen_, name).set_text(line(n));
    ui::Element& security = named(screen_, u"channels_mail_security");
    // Cleared first, or a second start_up would list each option twice. The order counts: fill and
    // read_fields take 0 as implicit TLS and 1 as STARTTLS.
    security.clear_options();
    security.add_option(line(kImplicitTls));
    security.add_option(line(kStartTls));
    ui::Element& format = named(screen_, u"channels_hook_format");
    format.clear_options();
    format.add_option(line(kJson));
    format.add_option(line(kPlainText));
    saved_text_ = line(kSaved);
    // The first pass comes with the first frame: what fell due while the window was closed goes now.
    next_pass_ = context_.platform.clock.now();
}

// Replaces everything in the fields, unsaved edits included, so frame calls it only when the panel
// goes from hidden to shown.
void ChannelsSection::fill() {
    QStringList problems;
    const ChannelSettings s = read_channel_settings(context_.platform.services.data_folder(), problems);
    for (const QString& problem : problems)
        context_.platform.log.error(problem);
    named(screen_, u"channels_mail").set_on(s.mail.on);
    named(screen_, u"channels_mail_server").set_text(s.mail.host);
    named(screen_, u"channels_mail_port").set_text(QString::number(s.mail.port));
    named(screen_, u"channels_mail_security").select(s.mail.security == MailSecurity::Tls ? 0 : 1);
    named(screen_, u"channels_mail_user").set_text(s.mail.user);
    named(screen_, u"channels_mail_from").set_text(s.mail.from);
    named(screen_, u"channels_mail_to").set_text(s.mail.to);
    named(screen_, u"channels_hook").set_on(s.hook.on);
    named(screen_, u"channels_hook_url").set_text(s.hook.url);
    named(screen_, u"channels_hook_format").select(s.hook.format == HookFormat::Json ? 0 : 1);
    named(screen_, u"channels_hook_token_header").set_text(s.hook.token_header);
    named(screen_, u"channels_digest").set_on(s.digest);
    // A stored secret is not shown. The field starts empty, and save hands on only a field with
    // text in it.
    for (QStringView secret : {u"channels_mail_password", u"channels_hook_token"})
        named(screen_, secret).set_text({});
    status_.set_text({});
}

bool ChannelsSection::read_fields(ChannelSettings& s) {
    QStringList problems;
    // What the panel does not show (CA files, timeouts) stays as the file has it.
    s = read_channel_settings(context_.platform.services.data_folder(), problems);
    auto text = [this](QStringView name) { return named(screen_, name).text().trimmed(); };
    s.mail.on = named(screen_, u"channels_mail").on();
    s.mail.host = text(u"channels_mail_server");
    // Read before the port, whose fallback depends on it.
    s.mail.security = named(screen_, u"channels_mail_security").selected() == 1 ? MailSecurity::StartTls
                                                                                : MailSecurity::Tls;
    bool port_ok = false;
    const int port = text(u"channels_mail_port").toInt(&port_ok);
    // A port that is no number from 1 to 65535 falls back to the usual one for the security
    // chosen: "abc" gives 465 with implicit TLS and 587 with STARTTLS.
    s.mail.port =
        port_ok && port > 0 && port < 65536 ? port : (s.mail.security == MailSecurity::Tls ? 465 : 587);
    s.mail.user = text(u"channels_mail_user");
    s.mail.from = text(u"channels_mail_from");
    s.mail.to = text(u"channels_mail_to");
    s.hook.on = named(screen_, u"channels_hook").on();
    s.hook.url = text(u"channels_hook_url");
    s.hook.format =
        named(screen_, u"channels_hook_format").selected() == 1 ? HookFormat::Text : HookFormat::Json;
    s.hook.token_header = text(u"channels_hook_token_header");
    s.digest = named(screen_, u"channels_digest").on();
    switch (check(s)) {
    case SettingsFault::None:
        return true;
    case SettingsFault::MailIncomplete:
        status_.set_text(line(channel_lines::kMailIncomplete));
        return false;
    case SettingsFault::HookAddress:
        status_.set_text(line(channel_lines::kHookAddressWrong));
        return false;
    }
    return false;
}

// The secrets are handed on last, after the fields have passed and the file is written, so a
// failure leaves them in their fields for another try.
bool ChannelsSection::save() {
    ChannelSettings s;
    if (!read_fields(s))
        return false;
    QString error;
    if (!write_channel_settings(context_.platform.services.data_folder(), s, error)) {
        context_.platform.log.error(u"channels.conf not saved: "_s + error);
        status_.set_text(line(channel_lines::kTestFailed).arg(error));
        return false;
    }
    DeliveryWorker::Secrets secrets;
    for (auto [name, secret] : {std::pair{u"channels_mail_password", &secrets.password},
                                std::pair{u"channels_hook_token", &secrets.token}}) {
        ui::Element& field = named(screen_, name);
        // Not trimmed, unlike the other text fields, because a space may belong to the secret. An
        // empty field leaves its secret unset, and with both unset no request is made.
        if (!field.text().isEmpty())
            *secret = field.text();
        field.set_text({}); // out of the screen's memory as soon as it is handed on
    }
    if (worker() && (secrets.password || secrets.token)) {
        waiting_for_ = next_request();
        worker()->request_secrets(waiting_for_, secrets);
    }
    next_pass_ = context_.platform.clock.now(); // a channel just switched on sends what is due today
    // The pass that follows says again what is still refused under the settings just saved.
    show_refused({});
    return true;
}

void ChannelsSection::test(Channel channel) {
    // The test is meant for what the fields hold, so they are saved first, and typed secrets are
    // requested before the test itself.
    if (!save() || !worker())
        return;
    ChannelSettings s;
    read_fields(s);
    const QDateTime now = context_.platform.clock.now();
    // Takes over from the number save may have set: with the secrets at 8 and the test at 9, the
    // status waits for 9.
    waiting_for_ = next_request();
    worker()->request_test(waiting_for_, channel, s,
                           MessageTexts(
                               context_.shared.dildegeri, [this](int n) { return line(n); }, now.date()),
                           now);
}

void ChannelsSection::show_late(const std::vector<DeliveryLedger::Late>& late) {
    const QString text = late_text(late, [this](int n) { return line(n); });
    late_.set_active(!text.isEmpty());
    late_.set_text(text);
}

void ChannelsSection::show_refused(const std::vector<Refusal>& refused) {
    // Goes through both channels, not through the list, so that a channel no longer refused has
    // its notice hidden. An empty list hides both.
    for (auto [channel, element, intro] :
         {std::tuple{Channel::Mail, &mail_refused_, channel_lines::kMailRefused},
          std::tuple{Channel::Hook, &hook_refused_, channel_lines::kHookRefused}}) {
        const Channel which = channel;
        const auto it = std::find_if(refused.begin(), refused.end(),
                                     [which](const Refusal& r) { return r.channel == which; });
        element->set_active(it != refused.end());
        // The reply has a line of its own after the first: a label reads a text as markup only when its
        // first line looks like it, so whatever the server wrote is shown as it stands.
        element->set_text(it == refused.end() ? QString()
                                              : line(intro) + u"\n"_s + it->reply + u"\n"_s +
                                                    line(channel_lines::kRefusedUntilChanged));
    }
}

// worker() must not be null here; frame checks it before the call.
void ChannelsSection::take_answers() {
    for (DeliveryWorker::Answer& answer : worker()->take_answers()) {
        // A pass report is not matched to a request number: whichever screen asked for it, it
        // replaces the late and the refused notices.
        if (auto* pass = std::get_if<DeliveryWorker::PassDone>(&answer)) {
            for (const QString& problem : pass->report.problems)
                context_.platform.log.error(problem);
            // The second arg call fills its four places in one go, so a "%1" inside a server's
            // error text is not taken for a place to fill.
            for (const Outcome& o : pass->report.outcomes)
                context_.platform.log.info(u"Reminder %1 (%2) %3 by %4%5"_s.arg(o.reminder_id)
                                               .arg(o.fire_key, o.sent ? u"sent"_s : u"not sent"_s,
                                                    channel_key(o.channel),
                                                    o.sent ? QString() : u": "_s + o.error));
            show_late(pass->report.late);
            show_refused(pass->report.refused);
        } else if (auto* tested = std::get_if<DeliveryWorker::TestDone>(&answer)) {
            if (tested->request != waiting_for_)
                continue; // a later save or test has the status now
            waiting_for_ = 0;
            status_.set_text((tested->result.ok
                                  ? line(channel_lines::kTestSent)
                                  : line(channel_lines::kTestFailed).arg(tested->result.error)) +
                             secrets_note());
        } else if (auto* kept = std::get_if<DeliveryWorker::SecretsKept>(&answer)) {
            // Unlike a test's answer, this one still counts when a later request has taken
            // waiting_for_. With the secrets at 8 and a test at 9, answer 8 reaches the status and
            // the wait for 9 goes on.
            if (kept->request < first_request_)
                continue; // asked by an earlier build of the screen
            if (kept->request == waiting_for_)
                waiting_for_ = 0;
            secrets_in_file_ = kept->in_file;
            if (kept->failed)
                status_.set_text(line(channel_lines::kTestFailed).arg(kept->error));
            else
                status_.set_text(status_.text() + secrets_note());
        }
    }
}

// secrets_in_file_ holds what the last answer said, so later test results carry the note too.
QString ChannelsSection::secrets_note() const {
    return secrets_in_file_ ? u"\n"_s + line(channel_lines::kSecretsInFile) : QString();
}

// Returns true while a test or a change of secrets awaits its answer; a pass does not count.
// Without a worker the panel still fills, but no pass is asked for.
bool ChannelsSection::frame() {
    const bool open = panel_.shown();
    if (open && !was_open_)
        fill();
    was_open_ = open;
    if (!worker())
        return false;
    take_answers();
    const QDateTime now = context_.platform.clock.now();
    if (now >= next_pass_) {
        // Moved on before the settings are read, so that with both channels off the file is not
        // read again on every frame.
        next_pass_ = now.addSecs(kPassEveryS);
        QStringList problems;
        // Read afresh for each pass, so that it follows the file and not fields still being
        // edited.
        const ChannelSettings s = read_channel_settings(context_.platform.services.data_folder(), problems);
        if (s.mail.on || s.hook.on)
            worker()->request_pass(
                s,
                MessageTexts(
                    context_.shared.dildegeri, [this](int n) { return line(n); }, now.date()),
                now);
    }
    return waiting_for_ != 0;
}

} // namespace channels
