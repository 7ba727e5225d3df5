/*
 * Builds the overlay from the pieces of its art, handing the background and button to the base and
 * turning the panel to its language.
 */
#include "tessel/pop/DefaultVideoLoading.h"

#include "platform/library.h"
#include "tessel/core/ArtPieces.h"
#include "tessel/core/Log.h"

namespace tessel {

namespace {

const platform::ClipSymbol* videoLoadingArt(const std::string& className) {
  return artOrWarn(className, "DefaultVideoLoading", className + " @ no art; the overlay is drawn empty");
}

}  // namespace

DefaultVideoLoading::DefaultVideoLoading(const std::string& lang)
    : BaseVideoLoading(videoLoadingArt(ART), 320, 560, lang) {
  bg_ = pieceOf<platform::MovieClip>(*this, "bg");
  popBase_ = pieceOf<platform::MovieClip>(*this, "popBase");
  cancelButton_ = pieceOf<platform::MovieClip>(*this, "cancelButton");
  setBackground(bg_);
  setCancelButton(cancelButton_);
  // Every language but "ja" gets the English panel, so "fr" looks for the label "en"; if the art
  // lacks the label, the panel keeps its frame.
  const std::string label = lang == "ja" ? "ja" : "en";
  if (popBase_->frameOfLabel(label) > 0) popBase_->gotoAndStop(label);
}

std::string DefaultVideoLoading::panelLabel() const { return popBase_ ? popBase_->currentLabel() : ""; }

}  // namespace tessel
