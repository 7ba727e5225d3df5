// Stage 19 INSECT: an insect-catching contest on a summer day. The brush takes honey
// from the hive, the honey is coated on the tree, and the coated honey tapped while the
// protagonist carries no insect case is the clear. The leaves, the watermelon, the
// honey brush handed to him and the honey tapped with the case end badly, each in a
// version with and without the case; the hive tapped ends in two halves (BAD8).
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_INSECT : public PuzzleStage {
 public:
  STAGE_INSECT();
  void _start() override;
  void _remove() override;
  // The start item comes with the case: both in the box from the first frame.
  int grantedAlongWith(int item) const override;

  // The play field, the after-scene of the leaves, the honey and the sticky case, the fade.
  Clip mainMC, afterMC, fadeMC;

 protected:
  void onTap(int button) override;
  void beforeSteps() override;
  void onGame() override;
  void onOwnStep(int step) override;
  void afterGuard() override;
  void reportResult() override;

 private:
  void findClips() override;
  void setUpClips() override;
  void setUpAreas() override;
  void setUpDrops() override;
  void setUpSounds() override;
  void putCaseDown();
  void pokeHive();
  void breakWatermelon();
  void diveIntoLeaves();
  void tapHoney();
  void giveHoneyBrush();
  void coatTree();
  void giveCase();
  void lendBrush();
  void brushIntoHive();
  bool carriesCase() const { return caseNasiFlg == 0; }
  // His standing clip as the case state has it.
  const Clip& standing() const { return carriesCase() ? pipoNor : pipo_caseNasi; }
  // Hides him standing and starts his clip for the case state.
  void startPipo(const Clip& withCase, const Clip& withoutCase);
  StageEnding withAfterScene(const char* endTag, int sticker, int seconds, std::initializer_list<Clip> pieces);

  Clip pipoNor, pipo_caseNasi, pipo_hake, pipoClear, pipoBad1, pipoBad1_caseNasi, pipoBad2, pipoBad2_caseNasi,
      pipoBad3, pipoBad3_caseNasi, pipoBad4, pipTomoBad5, pipTomoBad5_caseNasi, pipTomoBad5_2;
  Clip tomoNor, tomo2Nor, tomoClear, tomo2Clear, tomoBad3, tomo2Bad5;
  Clip beehive, beehive_hake, beehive_hake_, beehiveBad5_honeyAri, beehiveBad5_honeyNasi;
  Clip honeyNor, honeyNuri, honeyClear, honeyBad4, suikaNor, suikaBad3, toolBad5, toolBad5_caseNasi;
  Clip pipoBad1_after, pipoBad1CaseNasi_after, pipoBad2_after, pipoBad2CaseNasi_after, pipoBad4_after, tomoBad1_after,
      tomoBad24_after, tomo2Bad_after;
  Clip caseAtari, beehiveAtari, suikaAtari, leafAtari, honeyAtari, pipoAtari;

  // 0 while he carries the case, 1 without (the start: the case lies in the box).
  int caseNasiFlg = 0;
  // 1 while he holds the brush, for 24 frames of play.
  int hakeHaveFlg = 0;
  int hakeHaveCnt = 0;
  // 1 once the brush has gone into the hive.
  int honeyNasiFlg = 0;
  // A clip held on a cue frame by a pause sounds once, not on every paused frame.
};
