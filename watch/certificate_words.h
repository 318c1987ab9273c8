#pragma once

#include "shell/displayed_values.h"
#include "storage/hizmet_tablosu.h"
#include "storage/sertifika_kaydi.h"
#include "watch/certificate_rules.h"
#include "watch/change_words.h"

#include <QDateTime>
#include <QString>
#include <vector>

// The web certificates as the user reads them, in the interface language.
namespace watch {

// The detail panel's words for a record's certificates (`rows` as `certificates_of` gives them): for
// each, what is wrong with it in plain words or that it is sound, until when it is valid, who issued
// it, the names it covers and when it was checked; each under its host and port when there are several.
QString certificates_text(const std::vector<SertifikaKaydi>& rows, const QDateTime& now, const LineOf& line,
                          const DisplayedValues& gosterim);

// What the record's row says of its certificates: that one has ended, or the days left of the one
// that ends first when that is before the record; empty otherwise.
QString row_mark(const hizmetTablosu& kayit, const std::vector<SertifikaKaydi>& rows, const Moment& now,
                 const LineOf& line);

} // namespace watch
