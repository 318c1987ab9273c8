#include "names/public_suffix.h"

#include <libpsl.h>

namespace {

// Made once; libpsl's context is only read afterwards.
const psl_ctx_t* suffix_list() {
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

} // namespace

bool is_public_suffix(const QString& ascii) {
    if (const psl_ctx_t* list = suffix_list())
        return psl_is_public_suffix2(list, ascii.toUtf8().constData(), PSL_TYPE_ICANN) != 0;
    return !ascii.contains(u'.');
}
