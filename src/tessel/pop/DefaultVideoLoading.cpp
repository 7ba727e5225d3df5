#include "tessel/pop/DefaultVideoLoading.h"

#include "platform/library.h"
#include "tessel/core/Log.h"

namespace tessel {

namespace {

const platform::ClipSymbol* videoLoadingArt(const std::string& className) {
  const platform::ClipSymbol* art = platform::Library::global().find(className);
  if (!art) Log::logWarning("DefaultVideoLoading", className + " @ no art; the overlay is drawn empty");
  return art;
}

// A piece missing from the art is made empty, so the overlay still works.
template <class T>
std::shared_ptr<T> videoLoadingPiece(platform::MovieClip& clip, const std::string& name) {
  if (auto piece = clip.getChild<T>(name)) return piece;
  auto made = std::make_shared<T>();
  made->name = name;
  clip.addChild(made);
  return made;
}

}  // namespace

DefaultVideoLoading::DefaultVideoLoading(const std::string& lang)
    : BaseVideoLoading(videoLoadingArt(ART), 320, 560, lang) {
  bg_ = videoLoadingPiece<platform::MovieClip>(*this, "bg");
  popBase_ = videoLoadingPiece<platform::MovieClip>(*this, "popBase");
  cancelButton_ = videoLoadingPiece<platform::MovieClip>(*this, "cancelButton");
  setBackground(bg_);
  setCancelButton(cancelButton_);
  const std::string label = lang == "ja" ? "ja" : "en";
  if (popBase_->frameOfLabel(label) > 0) popBase_->gotoAndStop(label);
}

std::string DefaultVideoLoading::panelLabel() const { return popBase_ ? popBase_->currentLabel() : ""; }

}  // namespace tessel
