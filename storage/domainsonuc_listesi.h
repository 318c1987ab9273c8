#pragma once

#include <QString>

// A domain of a multi-domain add that was not added, with the reason.
struct domainsonucListesi {
    QString domain;
    QString sebep;
};
