#include "names/lookalike.h"

#include <memory>
#include <unicode/uspoof.h>

namespace {

// Made once and only read afterwards, which ICU allows from any thread.
const USpoofChecker* spoof_checker() {
    static const auto checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> made(uspoof_open(&status), uspoof_close);
        uspoof_setChecks(
            made.get(),
            USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS | USPOOF_CHAR_LIMIT, &status);
        uspoof_setRestrictionLevel(made.get(), USPOOF_HIGHLY_RESTRICTIVE);
        return U_SUCCESS(status) ? std::move(made) : decltype(made)(nullptr, uspoof_close);
    }();
    return checker.get();
}

} // namespace

bool looks_deceptive(const QString& unicode_label) {
    const USpoofChecker* checker = spoof_checker();
    if (!checker)
        return true; // no test, no pass: the server would refuse the name all the same
    UErrorCode status = U_ZERO_ERROR;
    const int32_t found = uspoof_check2(checker, reinterpret_cast<const UChar*>(unicode_label.utf16()),
                                        static_cast<int32_t>(unicode_label.size()), nullptr, &status);
    return U_FAILURE(status) || found != 0;
}
