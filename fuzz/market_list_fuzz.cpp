// Any market list answer: read as the frame loop reads it, then named as the market shows it.
#include "market/categories.h"
#include "market/market_list_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString answer =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto list =
        read_domain_list(QStringLiteral("{\"serverdomainler\":") + answer + QStringLiteral("}"));
    if (!list)
        return 0;
    const KategoriTablosu& names = *kategori_tablosu(1);
    for (const serverdomaintablosu& row : list->serverdomainler) {
        const int category = whole_number(row.kategori);
        if (category >= 0 && category < static_cast<int>(names.size()))
            (void)names[static_cast<std::size_t>(category)];
        (void)whole_number(row.neden);
    }
    return 0;
}
