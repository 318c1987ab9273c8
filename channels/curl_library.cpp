#include "channels/curl_library.h"

#include <dlfcn.h>

namespace channels {

namespace {

template <typename Function> bool resolve(void* library, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(dlsym(library, name));
    return function != nullptr;
}

// Opened for good: the library stays loaded until the process ends, as a linked one would.
const CurlLibrary* open_library() {
    void* library = dlopen(VADE_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static CurlLibrary curl;
    CURLcode (*global_init)(long) = nullptr;
    const bool whole = resolve(library, "curl_global_init", global_init) &&
                       resolve(library, "curl_easy_init", curl.easy_init) &&
                       resolve(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                       resolve(library, "curl_easy_setopt", curl.easy_setopt) &&
                       resolve(library, "curl_easy_perform", curl.easy_perform) &&
                       resolve(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                       resolve(library, "curl_easy_strerror", curl.easy_strerror) &&
                       resolve(library, "curl_slist_append", curl.slist_append) &&
                       resolve(library, "curl_slist_free_all", curl.slist_free_all);
    if (!whole || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &curl;
}

} // namespace

const CurlLibrary* curl_library() {
    // Thread-safe once: the first sends may come from the worker and a command-line run alike.
    static const CurlLibrary* const library = open_library();
    return library;
}

} // namespace channels
