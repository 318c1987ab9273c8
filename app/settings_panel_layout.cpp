/*
 * Builds the settings card: a header with the back control and title, and a scroll view for the
 * rest. build_screen_layout calls it after the menu panels and before the side menu.
 */
#include "app/layout_parts.h"

using namespace Qt::StringLiterals;

namespace layout {

// The settings panel: what the user sets (saved together), then what the data folder is and does.
void build_settings_panel(Element& screen) {
    Element& settings = card(screen, u"settings_panel"_s);
    Element& head = header(settings);
    captioned(head, u"settings_back"_s, u"settings_back_text"_s, u"back-button"_s);
    label(head, u"settings_title"_s, u"panel-title"_s);
    Element& body = add(settings, Kind::ScrollView, u"settings_body"_s, u"scroll"_s);
    // field is handed the function for its control, here plain_input.
    field(body, u"settings_server_caption"_s, &plain_input, u"settings_server"_s);
    field(body, u"settings_time_caption"_s, &dropdown, u"settings_reminder_time"_s);
    captioned(body, u"settings_save"_s, u"settings_save_text"_s, u"primary"_s);
    field(body, u"settings_folder_caption"_s, &value_label, u"settings_data_folder"_s);
    captioned(body, u"settings_backup"_s, u"settings_backup_text"_s, u"secondary"_s);
    captioned(body, u"settings_restore"_s, u"settings_restore_text"_s, u"secondary"_s);
    // Passing body keeps the channels in the scroll view, after restore.
    build_channels_section(body);
}

} // namespace layout
