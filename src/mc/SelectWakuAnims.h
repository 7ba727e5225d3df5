// The stage frames of the three kinds of select page, one class per slot. Each only
// names its art, sets whether it shows stickers and whether it is a prize stage's
// frame, and says where its closing and unlock runs stop (the rest is in
// SelectWakuBaseMC). The pages' art places them as _stageMC1 ... _stageMC5.
#pragma once

#include "mc/SelectWakuBaseMC.h"

// The five slots of a page of five stages.
class SelectWakuAnim1MC : public SelectWakuBaseMC {
 public:
  SelectWakuAnim1MC();
  platform::MovieClipPtr _dialogMC;
};

class SelectWakuAnim2MC : public SelectWakuBaseMC {
 public:
  SelectWakuAnim2MC();
  platform::MovieClipPtr _dialogMC;
};

class SelectWakuAnim3MC : public SelectWakuBaseMC {
 public:
  SelectWakuAnim3MC();
  platform::MovieClipPtr _dialogMC;
};

class SelectWakuAnim4MC : public SelectWakuBaseMC {
 public:
  SelectWakuAnim4MC();
  platform::MovieClipPtr _dialogMC;
};

class SelectWakuAnim5MC : public SelectWakuBaseMC {
 public:
  SelectWakuAnim5MC();
  platform::MovieClipPtr _dialogMC;
};

// The last story's page (stage 31 alone).
class SelectWakuLstMC : public SelectWakuBaseMC {
 public:
  SelectWakuLstMC();
  platform::MovieClipPtr _dialogMC;
};

// Slot 1 of a bonus page: the bonus game itself, with score, prizes and medal.
class SelectWakuAnimBonasMC : public SelectWakuBaseMC {
 public:
  SelectWakuAnimBonasMC();
  platform::MovieClipPtr _dialogMC;
};

// Slots 2 to 4 of a bonus page: the stages that the bonus game's prizes open.
class SelectNewWakuAnim1MC : public SelectWakuBaseMC {
 public:
  SelectNewWakuAnim1MC();
  platform::MovieClipPtr _dialogMC;
};

class SelectNewWakuAnim2MC : public SelectWakuBaseMC {
 public:
  SelectNewWakuAnim2MC();
  platform::MovieClipPtr _dialogMC;
};

class SelectNewWakuAnim3MC : public SelectWakuBaseMC {
 public:
  SelectNewWakuAnim3MC();
  platform::MovieClipPtr _dialogMC;
};
