/*
 * Loads libcurl at run time and fills a table of function pointers that callers use in place of
 * linked functions. The table is handed out complete or not at all, and the first outcome, good or
 * bad, stands for the rest of the run.
 */
#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/trace.h"

namespace platform::net {

namespace {

// The pointer type comes from the table's field, so each name must match the field it is bound to;
// the compiler cannot check that pairing.
template <class F>
bool bind(void* library, const char* name, F& into, std::string& missing) {
  into = reinterpret_cast<F>(::dlsym(library, name));
  if (!into) missing += std::string(missing.empty() ? "" : ", ") + name;
  return into != nullptr;
}

const CurlApi* load() {
  static CurlApi api;
  // RTLD_NOW resolves the library's functions here, so an unmet dependency fails at this point and
  // not in a later call. RTLD_LOCAL keeps its symbols out of other libraries' lookups.
  void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    trace(std::string("[platform] <ERROR> the HTTP library cannot be loaded: ") + (why ? why : "libcurl.so.4"));
    return nullptr;
  }
  // Gathers each absent name, so one log line lists them all, separated by commas.
  std::string missing;
  bind(library, "curl_global_init", api.global_init, missing);
  bind(library, "curl_easy_init", api.easy_init, missing);
  bind(library, "curl_easy_cleanup", api.easy_cleanup, missing);
  bind(library, "curl_easy_setopt", api.easy_setopt, missing);
  bind(library, "curl_easy_getinfo", api.easy_getinfo, missing);
  bind(library, "curl_easy_strerror", api.easy_strerror, missing);
  bind(library, "curl_slist_append", api.slist_append, missing);
  bind(library, "curl_slist_free_all", api.slist_free_all, missing);
  bind(library, "curl_multi_init", api.multi_init, missing);
  bind(library, "curl_multi_cleanup", api.multi_cleanup, missing);
  bind(library, "curl_multi_add_handle", api.multi_add_handle, missing);
  bind(library, "curl_multi_remove_handle", api.multi_remove_handle, missing);
  bind(library, "curl_multi_perform", api.multi_perform, missing);
  bind(library, "curl_multi_poll", api.multi_poll, missing);
  bind(library, "curl_multi_info_read", api.multi_info_read, missing);
  bind(library, "curl_url", api.url, missing);
  bind(library, "curl_url_cleanup", api.url_cleanup, missing);
  bind(library, "curl_url_set", api.url_set, missing);
  bind(library, "curl_url_get", api.url_get, missing);
  bind(library, "curl_free", api.free, missing);
  if (!missing.empty()) {
    trace("[platform] <ERROR> the HTTP library lacks " + missing);
    return nullptr;
  }
  return &api;
}

}  // namespace

const CurlApi* curlApi() {
  // Initialised once, even with several threads calling; a null result is kept too, so a failed
  // load is not retried.
  static const CurlApi* api = load();
  return api;
}

}  // namespace platform::net
