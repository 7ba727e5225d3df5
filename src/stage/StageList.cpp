// Every stage class of the game, one line each: PIPO_STAGE(STAGE_<TAG>).
// A stage's .cpp defines the matching link function with PIPO_STAGE_CLASS(STAGE_<TAG>).
// Keep one line per class and keep the lines sorted by stage number.
#include "stage/StageList.h"

#include <vector>

namespace {

std::vector<void (*)()>& links() {
  static std::vector<void (*)()> list;
  return list;
}

}  // namespace

StageList::Entry::Entry(void (*link)()) { links().push_back(link); }

void StageList::registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  for (auto link : links()) link();
}

// ---- the stages ----
PIPO_STAGE(STAGE_TENKOUSEI)
PIPO_STAGE(STAGE_OUDAN)
PIPO_STAGE(STAGE_SKETCH)
PIPO_STAGE(STAGE_CURRY)
PIPO_STAGE(STAGE_FURO)
PIPO_STAGE(STAGE_BELL)
PIPO_STAGE(STAGE_WANI)
PIPO_STAGE(STAGE_IMAGE)
PIPO_STAGE(STAGE_TRASH)
PIPO_STAGE(STAGE_DOCTOR)
PIPO_STAGE(STAGE_TEST)
PIPO_STAGE(STAGE_CINEMA)
PIPO_STAGE(STAGE_COOK)
PIPO_STAGE(STAGE_OTUKAI)
PIPO_STAGE(STAGE_CUT)
PIPO_STAGE(STAGE_EGG)
PIPO_STAGE(STAGE_GHOST)
PIPO_STAGE(STAGE_BRAVE)
PIPO_STAGE(STAGE_INSECT)
PIPO_STAGE(STAGE_DELIVER)
PIPO_STAGE(STAGE_WANKO)
PIPO_STAGE(STAGE_HALLOWEEN)
PIPO_STAGE(STAGE_CHRISTMAS)
PIPO_STAGE(STAGE_SUSHI)
PIPO_STAGE(STAGE_THIEF)
PIPO_STAGE(STAGE_ONI)
PIPO_STAGE(STAGE_IMAGE2)
PIPO_STAGE(STAGE_COOK2)
PIPO_STAGE(STAGE_TANPURE)
PIPO_STAGE(STAGE_PIPO)
PIPO_STAGE(STAGE_BONAS1)
PIPO_STAGE(STAGE_KENKA)
PIPO_STAGE(STAGE_SUIKA)
PIPO_STAGE(STAGE_BONAS2)
PIPO_STAGE(STAGE_SLEEP)
PIPO_STAGE(STAGE_PET)
PIPO_STAGE(STAGE_RYOSIN)
