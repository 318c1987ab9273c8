// Any file given to the import: a preview, never a crash; what it would store exports and previews
// back as the same records, and their calendar keeps every line within 75 octets.
#include "bounds/stored_values.h"
#include "exchange/ics.h"
#include "exchange/record_csv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const exchange::ImportPreview preview = exchange::preview_import(file, {});
    std::vector<hizmetTablosu> dated;
    for (const exchange::ImportRow& row : preview.rows(preview.dated)) {
        // A record keeps one-line texts only; an open quote takes in at least its own line.
        if (bounds::one_line_text(row.kayit.domain) != row.kayit.domain ||
            bounds::one_line_text(row.kayit.register_) != row.kayit.register_)
            std::abort();
        dated.push_back(row.kayit);
    }
    for (const exchange::WrongLine& wrong : preview.wrong)
        if (wrong.line < 1 || wrong.lines < 1)
            std::abort();
    const QDate today(2026, 12, 23);
    const exchange::ImportPreview again = exchange::preview_import(exchange::records_csv(dated, today), {});
    if (!again.wrong.empty() || again.duplicates != 0 || again.dated.size() != dated.size())
        std::abort();
    for (std::size_t i = 0; i < dated.size(); ++i)
        if (!(again.row(again.dated[i]).kayit == dated[i]))
            std::abort();
    const QByteArray calendar = exchange::expiry_calendar(dated, QDateTime(today, QTime(12, 0)));
    for (const QByteArray& line : calendar.split('\n'))
        if (line.size() > 76 || line.indexOf('\r') < line.size() - 1)
            std::abort(); // 75 octets and the CR of its CRLF, which no line holds elsewhere
    return 0;
}
