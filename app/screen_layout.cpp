#include "app/screen_layout.h"

#include "app/layout_parts.h"

using namespace Qt::StringLiterals;
using namespace layout;

// Later groups lie in front of earlier ones: the side menu over the panels, the alerts over all.
ScreenLayout build_screen_layout(const QString& assets_folder) {
    ScreenLayout layout;
    Element& screen = layout.tree.root();
    screen.set_arrange(Arrange::Stack).set_style(u"screen"_s);
    build_main_panel(screen);
    build_choice_and_lookup(screen);
    build_add_panels(screen);
    build_detail_panels(screen);
    build_market_panels(screen);
    build_results_panel(screen);
    build_import_preview(screen);
    build_menu_panels(screen, assets_folder);
    build_settings_panel(screen);
    build_side_menu(screen);
    build_overlays(screen);
    layout.hizmet_satiri = build_service_row();
    layout.domainsonuc_satiri = build_result_row();
    layout.domain_satiri = build_market_row();
    return layout;
}
