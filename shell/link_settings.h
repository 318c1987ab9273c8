#pragma once

#include <QString>

// The addresses the menu's actions hand to the system. They belong to whoever operates the app: the
// build sets them, and the user's settings file or environment may replace them.
struct LinkSettings {
    QString telefon_adresi;    // "tel://" and the support number
    QString mail_adresi;       // "mailto:" and the support address
    QString websitesi_adresi;  // the makers' website
    QString whatsapp_adresi;   // the click-to-chat address with the support number
    QString guncelleme_adresi; // opened before quitting to update; empty: nothing is opened
};
