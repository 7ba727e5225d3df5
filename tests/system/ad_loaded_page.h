// A web view whose pages load: an address the game may reach answers "complete" on
// the next turn with the page's path as its title, any other "error". The house-ad
// tests put it in place of the desktop's view, which loads nothing, while they live.
#pragma once

#include <memory>
#include <string>

#include "platform/net/url_policy.h"
#include "system/Ad/StandInWebView.h"

namespace adtest {

class LoadedPageWebView : public StandInWebView {
 public:
  void loadURL(const std::string& url) override {
    if (isDisposed()) return;
    const int load = beginLoad();
    platform::net::UrlParts parts;
    if (!platform::net::isAllowedUrl(url) || !platform::net::parseUrl(url, parts)) {
      answerLater(load, [](StandInWebView& v) { static_cast<LoadedPageWebView&>(v).raise(ERROR); });
      return;
    }
    const std::string title = parts.path.size() > 1 ? parts.path.substr(1) : parts.path;
    answerLater(load, [url, title](StandInWebView& v) {
      auto& view = static_cast<LoadedPageWebView&>(v);
      view.showPage(url, title);
      view.raise(COMPLETE);
    });
  }
};

struct LoadedPages {
  LoadedPages() {
    StandInWebView::setMaker([] { return std::make_shared<LoadedPageWebView>(); });
  }
  ~LoadedPages() { StandInWebView::setMaker(nullptr); }
};

}  // namespace adtest
