/*
 * Builds the ten stage frames, which differ only in the arguments they hand to the shared base. In
 * each constructor the base comes first and installs its frame scripts, then the dialog clip is
 * looked up among the frame's children, and last _init passes it to the base, which finds the
 * other parts below it.
 */
#include "mc/SelectWakuAnims.h"

namespace {

platform::MovieClipPtr dialogOf(platform::MovieClip& frame) { return frame.getChild<platform::MovieClip>("_dialogMC"); }

}  // namespace

// Arguments: art, with stickers, a puzzle stage's frame, closing stop frame, unlock stop frame.
SelectWakuAnim1MC::SelectWakuAnim1MC()
    : SelectWakuBaseMC("SelectWakuAnim1MC", true, true, 40, 80), _dialogMC(dialogOf(*this)) {
  _init(_dialogMC);
}

SelectWakuAnim2MC::SelectWakuAnim2MC()
    : SelectWakuBaseMC("SelectWakuAnim2MC", true, true, 42, 83), _dialogMC(dialogOf(*this)) {
  _init(_dialogMC);
}

SelectWakuAnim3MC::SelectWakuAnim3MC()
    : SelectWakuBaseMC("SelectWakuAnim3MC", true, true, 39, 79), _dialogMC(dialogOf(*this)) {
  _init(_dialogMC);
}

SelectWakuAnim4MC::SelectWakuAnim4MC()
    : SelectWakuBaseMC("SelectWakuAnim4MC", true, true, 42, 82), _dialogMC(dialogOf(*this)) {
  _init(_dialogMC);
}

SelectWakuAnim5MC::SelectWakuAnim5MC()
    : SelectWakuBaseMC("SelectWakuAnim5MC", true, true, 45, 85), _dialogMC(dialogOf(*this)) {
  _init(_dialogMC);
}

SelectWakuLstMC::SelectWakuLstMC()
    : SelectWakuBaseMC("SelectWakuLstMC", true, true, 39, 79), _dialogMC(dialogOf(*this)) {
  _init(_dialogMC);
}

// Without stickers, _init takes its other branch and looks up the score, prize items and medal
// instead.
SelectWakuAnimBonasMC::SelectWakuAnimBonasMC()
    : SelectWakuBaseMC("SelectWakuAnimBonasMC", false, true, 39, 79), _dialogMC(dialogOf(*this)) {
  _init(_dialogMC);
}

// With normalStage false the title gets a fixed spot, and its pictures are not loaded before the
// stage reaches STEP_NEW or its unlock starts.
SelectNewWakuAnim1MC::SelectNewWakuAnim1MC()
    : SelectWakuBaseMC("SelectNewWakuAnim1MC", true, false, 39, 79), _dialogMC(dialogOf(*this)) {
  _init(_dialogMC);
}

SelectNewWakuAnim2MC::SelectNewWakuAnim2MC()
    : SelectWakuBaseMC("SelectNewWakuAnim2MC", true, false, 39, 79), _dialogMC(dialogOf(*this)) {
  _init(_dialogMC);
}

SelectNewWakuAnim3MC::SelectNewWakuAnim3MC()
    : SelectWakuBaseMC("SelectNewWakuAnim3MC", true, false, 39, 79), _dialogMC(dialogOf(*this)) {
  _init(_dialogMC);
}
