#pragma once

#include "app_driver.h"
#include "desktop/main_window.h"

#include <QCoreApplication>
#include <memory>
#include <vector>

// The stored language of a first launch: none chosen yet.
inline constexpr int kLanguageNotChosen = 100;

// The in-process app in the real window, offscreen: records and language seeded, started, its first
// evaluation shown and the window laid out. (Header only: its users link the desktop library.)
struct RenderedApp {
    explicit RenderedApp(const std::vector<hizmetTablosu>& records = {}, int dil = 1) {
        app.seed_language(dil);
        app.seed_bulk(records);
        window = std::make_unique<MainWindow>(app.app());
        app.start();
        window->show();
        for (int i = 0; i < 3; ++i)
            window->frame();
        QCoreApplication::processEvents();
    }

    template <class W = QWidget> W* widget(QStringView name) {
        return qobject_cast<W*>(window->renderer().widget_of(app.element(name)));
    }

    AppDriver app;
    std::unique_ptr<MainWindow> window;
};
