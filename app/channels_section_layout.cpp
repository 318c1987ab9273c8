#include "app/layout_parts.h"

using namespace Qt::StringLiterals;

namespace layout {

namespace {

void switch_row(Element& parent, const QString& toggle) {
    Element& row = panel(parent, toggle + u"_satiri"_s, Arrange::Row, u"toggle-row"_s);
    label(row, toggle + u"_caption"_s, u"toggle-text"_s);
    add(row, Kind::Toggle, toggle, u"toggle"_s);
}

void text_field(Element& parent, const QString& name) {
    field(parent, name + u"_caption"_s, &plain_input, name);
}

// Typed, never shown: the field stays empty once saved, and the kept secret is not read back into it.
void secret_field(Element& parent, const QString& name) {
    label(parent, name + u"_caption"_s, u"field-caption"_s);
    add(parent, Kind::Input, name, u"secret-input"_s);
}

} // namespace

// The settings panel's part for reminders that leave the desktop: e-mail, a web hook, the digest.
void build_channels_section(Element& body) {
    label(body, u"channels_heading"_s, u"field-caption"_s);
    switch_row(body, u"channels_mail"_s);
    text_field(body, u"channels_mail_server"_s);
    text_field(body, u"channels_mail_port"_s);
    field(body, u"channels_mail_security_caption"_s, &dropdown, u"channels_mail_security"_s);
    text_field(body, u"channels_mail_user"_s);
    secret_field(body, u"channels_mail_password"_s);
    text_field(body, u"channels_mail_from"_s);
    text_field(body, u"channels_mail_to"_s);
    captioned(body, u"channels_mail_test"_s, u"channels_mail_test_text"_s, u"secondary"_s);
    // Shown while the mail server refuses reminders for good: why, in its own words.
    hidden(label(body, u"channels_mail_refused"_s, u"text"_s));
    switch_row(body, u"channels_hook"_s);
    text_field(body, u"channels_hook_url"_s);
    field(body, u"channels_hook_format_caption"_s, &dropdown, u"channels_hook_format"_s);
    text_field(body, u"channels_hook_token_header"_s);
    secret_field(body, u"channels_hook_token"_s);
    captioned(body, u"channels_hook_test"_s, u"channels_hook_test_text"_s, u"secondary"_s);
    hidden(label(body, u"channels_hook_refused"_s, u"text"_s));
    switch_row(body, u"channels_digest"_s);
    captioned(body, u"channels_save"_s, u"channels_save_text"_s, u"primary"_s);
    label(body, u"channels_status"_s, u"text"_s);
}

} // namespace layout
