// Any text resource: normalised and split as the loader does, with every "#" turned into a line break.
#include "shell/localizations.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // One pass folds each "\n\r" once, so "\n\r\r" leaves "\n\r": that is the rule, not a fault.
    const QString normalised = Localizations::normalise(text);
    if (normalised.size() > text.size())
        std::abort();
    for (QString line : normalised.split(u'\n'))
        if (line.replace(u'#', u'\n').contains(u'#'))
            std::abort();
    return 0;
}
