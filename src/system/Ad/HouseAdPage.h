// Rules shared by the two house-ad pages (the full-screen ad and the app wall): the
// failed-page test on the page title, the link rule for navigation inside their web
// view, and the pieces of their page addresses.
#pragma once

#include <string>

namespace houseads {

// The host of the ad network's ID-sync pages, which stay inside the view; a setting
// that goes with the pages the maker's server delivers ("" for none).
inline std::string idSyncHost;

// The page failed: an empty title, or one holding "404", "Not" or "ページが".
bool isFailedPageTitle(const std::string& title);

// True when a navigation is a tap on a link of the loaded house-ad page: the view
// then stays and the target opens in the system browser.
bool opensInBrowser(const std::string& currentUrl, const std::string& baseUrl, const std::string& lastRequestedUrl,
                    bool loaded, const std::string& targetUrl);

// The address of a page on the maker's server ("" when no usable server is set).
std::string pageBase(const std::string& host, const std::string& path);
// The runtime's major version as a whole number, 0 when it cannot be read.
int runtimeMajorVersion();
// A fresh cache-buster for each load, 1 to 1000.
int xram();

}  // namespace houseads
