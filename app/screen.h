#pragma once

#include "app/screen_layout.h"
#include "browse/list_browser.h"
#include "browse/one_detail_open.h"
#include "browse/row_selection.h"
#include "channels/channels_section.h"
#include "lookup/domainsonuc_listele.h"
#include "market/domainlistele.h"
#include "platform/scheduler.h"
#include "settings/settings_panel.h"
#include "shell/fatura_listeleme.h"
#include "shell/menuhareket.h"

// One build of the screen: its element tree, its tasks, its controller and its list views. A rebuild
// throws all of it away; the process context stays.
class Screen {
public:
    explicit Screen(ProcessContext& context);

    // The controller's step, the list views' steps, then the tasks; true when a task went on.
    bool frame();
    // The start-up hooks: the notification channel first, before any flow can schedule, then the
    // controller's.
    void start_up();
    platform::Scheduler& scheduler() { return scheduler_; }

    ui::Tree& tree() { return layout_.tree; }
    menuhareket& controller() { return controller_; }
    NotificationManager& notifications() { return notifications_; }

private:
    ScreenLayout layout_;
    platform::Scheduler scheduler_;
    NotificationManager notifications_;
    menuhareket controller_;
    browse::ListBrowser browser_;
    browse::OneDetailOpen one_detail_;
    browse::RowSelection selection_;
    SettingsPanel settings_;
    channels::ChannelsSection channels_;
    faturaListeleme fatura_;
    domainsonuclistele domainsonuc_;
    domainlistele domainlistele_;
};
