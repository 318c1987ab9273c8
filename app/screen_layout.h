#pragma once

#include "ui/tree.h"

#include <memory>

// The screen as the app first shows it: every panel and control by name, and the row templates that
// the list views clone.
struct ScreenLayout {
    ui::Tree tree;
    std::unique_ptr<ui::Element> hizmet_satiri;      // service list row
    std::unique_ptr<ui::Element> domainsonuc_satiri; // lookup result row
    std::unique_ptr<ui::Element> domain_satiri;      // market list row
};

// `assets_folder` holds the about texts and help pages of every language.
ScreenLayout build_screen_layout(const QString& assets_folder);
