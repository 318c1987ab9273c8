#pragma once

// The values of `gosterilenpanel`: which panel is in front.
enum PanelState : int {
    kMain = 0,
    kChoice = 1,
    kLookup = 2,
    kHostingAdd = 3,
    kDomainAdd = 4,
    kSeveralAdd = 5,
    kHostingDetail = 6,
    kDomainDetail = 7,
    kMarket = 8,
    kAbout = 9,
    kLanguage = 10,
    kHelp = 11,
    kResults = 13,
    kImportPreview = 14,
    kSettings = 15,
};
