#pragma once

#include <curl/curl.h>

// libcurl, opened the first time a channel sends. Most starts send nothing, and loading the library
// with its TLS, Kerberos and LDAP dependencies would cost every start of the window a few milliseconds.
namespace channels {

struct CurlLibrary {
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// The library, opened and initialised once for the process; null when it cannot be loaded.
const CurlLibrary* curl_library();

} // namespace channels
