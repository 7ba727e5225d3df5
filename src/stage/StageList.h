// The list of stage classes linked into the game (StageList.cpp): each line names one
// class, so its object file is linked in and its class reaches the registry.
#pragma once

namespace StageList {

// One listed class: its link function is kept until the registry asks.
struct Entry {
  explicit Entry(void (*link)());
};

// Calls every listed link function once; the registry does this before its first answer.
void registerAll();

}  // namespace StageList

// In StageList.cpp: one line per stage class, e.g. PIPO_STAGE(STAGE_TENKOUSEI)
#define PIPO_STAGE(cls)       \
  void pipoStageLink_##cls(); \
  static const StageList::Entry pipoStageEntry_##cls(&pipoStageLink_##cls);
