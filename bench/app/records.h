#pragma once

#include "app_driver.h"
#include "storage/hizmet_tablosu.h"

#include <QDate>
#include <memory>
#include <vector>

// A user's portfolio: mostly domains, some hosting accounts, expiries spread over two years, a tenth
// of them lapsed.
inline std::vector<hizmetTablosu> portfolio(int count, QDate today) {
    std::vector<hizmetTablosu> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        hizmetTablosu r;
        r.hizmettur = i % 7 == 0 ? 2 : 1;
        r.domain = QStringLiteral("portfolio-%1.com").arg(i);
        r.register_ = QStringLiteral("Registrar %1").arg(i % 13);
        r.bastarih = today.addYears(-3).toString(QStringLiteral("yyyy-MM-dd"));
        r.bittarih = today.addDays(i % 730 - 73).toString(QStringLiteral("yyyy-MM-dd"));
        r.satisdurumu = i % 11 == 0 ? 1 : 0;
        records.push_back(r);
    }
    return records;
}

// The app in-process on such a portfolio, in English, started and its records listed.
inline std::unique_ptr<AppDriver> started_app(int count) {
    auto app = std::make_unique<AppDriver>();
    app->seed_language(1);
    app->seed_bulk(portfolio(count, app->clock.now().date()));
    app->start();
    app->frames(3);
    return app;
}
