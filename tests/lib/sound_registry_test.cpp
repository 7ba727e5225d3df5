// The registry of named sounds: what is registered, with which asset, passes and
// volume, and how the entries behave when they are played by name.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "lib/SoundMaster.h"
#include "lib/SoundRegistry.h"
#include "system/sound_test_support.h"

namespace {

// Runs a sound master over a fake host, with the full registry loaded and the first-run volumes
// applied. Tests play entries by name and check them in the mixer or in the records of the sound
// device.
class Registry : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    auto owned = std::make_unique<soundtest::FakeHost>();
    // Taken before the move below, which hands the host to the master and leaves the local pointer
    // empty.
    fake = owned.get();
    fake->so = &store;
    master = std::make_unique<SoundMaster>(std::move(owned));
    master->muteSet();
    master->initMasterVolume();
  }
  void teardownSound() override { master.reset(); }
  MySoundManager& sm() { return *master->sm; }
  // Checks before each frame and once more after the loop, so a condition met by the very last
  // frame still counts. The result is false when the limit runs out.
  bool framesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) frames(1);
    return done();
  }

  // Not owned: the host belongs to the master, so this pointer is good only until the master is
  // reset or replaced.
  soundtest::FakeHost* fake = nullptr;
  std::unique_ptr<SoundMaster> master;
};

// --- the table ---

TEST(SoundRegistryTable, Has298EffectsAnd25TracksUnderUniqueNames) {
  std::set<std::string> effects, music;
  for (const auto& row : SoundRegistry::effects()) {
    EXPECT_TRUE(effects.insert(row.name).second) << row.name;
    // rfind() from position 0 tests for a prefix. BGM_MAIN_VOCAL is the one effect allowed without
    // SE_, because the vocal layer is registered as an effect.
    EXPECT_TRUE(std::string(row.name).rfind("SE_", 0) == 0 || std::string(row.name) == "BGM_MAIN_VOCAL") << row.name;
  }
  for (const auto& row : SoundRegistry::music()) {
    EXPECT_TRUE(music.insert(row.name).second) << row.name;
    EXPECT_EQ(std::string(row.name).rfind("BGM_", 0), 0u) << row.name;
  }
  EXPECT_EQ(effects.size(), 298u);
  EXPECT_EQ(music.size(), 25u);
}

TEST(SoundRegistryTable, Uses317AssetsForItsEntries) {
  std::set<std::string> assets;
  for (const auto& row : SoundRegistry::effects()) assets.insert(SoundRegistry::assetOf(row));
  for (const auto& row : SoundRegistry::music()) assets.insert(SoundRegistry::assetOf(row));
  // 298 effects and 25 tracks make 323 names; six of them are aliases that share the asset of
  // another entry, which leaves 317.
  EXPECT_EQ(assets.size(), 317u);
}

// The number of effects and of tracks that have one default volume.
struct VolumeGroup {
  double volume;
  int effects;
  int music;
};

TEST_F(Registry, EntriesHaveTheirDefaultVolumes) {
  // The columns add up to 298 effects and 25 tracks, so an entry with a volume outside this list
  // would leave one of the groups short. A new entry needs its group raised as well as the totals.
  const VolumeGroup groups[] = {{2.5, 15, 0}, {2.2, 13, 0}, {2.0, 8, 0},  {1.8, 11, 0}, {1.5, 56, 0}, {1.4, 2, 0},
                                {1.2, 21, 1}, {1.0, 141, 7}, {0.9, 1, 0}, {0.8, 8, 13}, {0.7, 9, 2},  {0.6, 3, 1},
                                {0.5, 4, 1},  {0.4, 3, 0},  {0.3, 1, 0},  {0.2, 2, 0}};
  std::map<double, int> effects, music;
  // The volume itself is the map key, so it must equal the number in the group table exactly; a
  // value that is off by rounding would land in a key of its own.
  for (const auto& row : SoundRegistry::effects()) ++effects[sm().getSeDefaultVolPer(row.name)];
  for (const auto& row : SoundRegistry::music()) ++music[sm().getBgmDefaultVolPer(row.name)];
  for (const auto& g : groups) {
    EXPECT_EQ(effects[g.volume], g.effects) << "effects at " << g.volume;
    EXPECT_EQ(music[g.volume], g.music) << "music at " << g.volume;
  }
  EXPECT_EQ(sm().seCount(), 298u);
  EXPECT_EQ(sm().bgmCount(), 25u);
}

TEST_F(Registry, EntriesAboveTheCapPlayAtTwoAndAHalf) {
  for (const char* name : {"SE_PAKA_BIG", "SE_NUNOZURE_BIG", "SE_SLIP", "SE_AS_WALK", "SE_SAND", "SE_NUNO", "SE_ICE",
                           "SE_SHORT_WALK", "SE_CHOKI"})
    EXPECT_EQ(master->getSeDefaultVolPer(name), 2.5) << name;
}

// An entry whose number of passes differs from the usual one of its table.
struct PassGroup {
  const char* name;
  bool music;
  int loops;
};

// The usual number is 1 for an effect and 30000 for a track, so only exceptions are listed: nine
// effects, of which eight loop and one plays 4 times, and three tracks that play once.
TEST_F(Registry, LoopingEntriesHave30000PassesAndTheRestOne) {
  const PassGroup special[] = {
      {"SE_BASYABASYA", false, 4},      {"BGM_MAIN_VOCAL", false, 30000},   {"SE_TYPING_LOOP", false, 30000},
      {"SE_SEMI", false, 30000},        {"SE_WRITING_LOOP", false, 30000},  {"SE_RAIN", false, 30000},
      {"SE_KOKEKOKE", false, 30000},    {"SE_ZONBI2", false, 30000},        {"SE_SAZANAMI", false, 30000},
      {"BGM_GHOST_4_BONAS", true, 1},   {"BGM_GHOST_4_BONAS_CAT", true, 1}, {"BGM_BONAS2", true, 1}};
  std::map<std::string, int> expectedEffects, expectedMusic;
  for (const auto& p : special) (p.music ? expectedMusic : expectedEffects)[p.name] = p.loops;
  for (const auto& row : SoundRegistry::effects()) {
    // The name is looked up with count() first, because operator[] would add a missing name with 0
    // passes.
    int expected = expectedEffects.count(row.name) ? expectedEffects[row.name] : 1;
    EXPECT_EQ(sm().se(row.name)->loopCount(), expected) << row.name;
  }
  for (const auto& row : SoundRegistry::music()) {
    int expected = expectedMusic.count(row.name) ? expectedMusic[row.name] : 30000;
    EXPECT_EQ(sm().bgm(row.name)->loopCount(), expected) << row.name;
  }
}

// An entry that plays the asset of another entry, with the passes and volume it has of its own.
struct AliasCase {
  const char* name;
  bool music;
  const char* asset;
  int loops;
  double volume;
};

TEST_F(Registry, AliasesPlayTheAssetOfAnotherEntry) {
  const AliasCase aliases[] = {{"SE_PAKA_BIG", false, "SE_PAKA", 1, 2.5},
                               {"SE_NUNOZURE_BIG", false, "SE_NUNOZURE", 1, 2.5},
                               {"SE_SWITCH_LIGHT", false, "SE_SWITCH", 1, 2.0},
                               {"SE_KAME", false, "SE_BIGROCK", 1, 0.7},
                               {"SE_BASYABASYA_SHORT", false, "SE_BASYABASYA", 1, 0.7},
                               {"BGM_GHOST_4_BONAS", true, "BGM_GHOST_4", 1, 0.8}};
  // Collected so that the loops at the end can check the reverse: an entry outside this list plays
  // the asset of its own name.
  std::set<std::string> aliasNames;
  for (const auto& a : aliases) {
    aliasNames.insert(a.name);
    const MySound* s = a.music ? sm().bgm(a.name) : sm().se(a.name);
    ASSERT_NE(s, nullptr) << a.name;
    EXPECT_EQ(s->soundClass(), a.asset) << a.name;
    EXPECT_EQ(s->loopCount(), a.loops) << a.name;
    EXPECT_EQ(s->defVol(), a.volume) << a.name;
    EXPECT_NE(a.music ? sm().bgm(a.asset) : sm().se(a.asset), nullptr) << "the asset's own entry " << a.asset;
  }
  for (const auto& row : SoundRegistry::effects())
    if (!aliasNames.count(row.name)) { EXPECT_EQ(sm().se(row.name)->soundClass(), row.name); }
  for (const auto& row : SoundRegistry::music())
    if (!aliasNames.count(row.name)) { EXPECT_EQ(sm().bgm(row.name)->soundClass(), row.name); }
}

// Registering only describes a sound. With several hundred entries, opening them here would load
// every asset at start-up, so an entry stays closed until it is played.
TEST_F(Registry, RegistrationLoadsNothing) {
  EXPECT_TRUE(device().records().empty());
  for (const auto& row : SoundRegistry::effects()) EXPECT_FALSE(sm().se(row.name)->isOpen()) << row.name;
}

// --- entries at play ---

TEST_F(Registry, AnAliasSoundsOnItsOwnBesideTheEntryOfItsAsset) {
  master->setSeVol(0.5);
  master->playSE("SE_NUNOZURE_BIG");
  master->playSE("SE_NUNOZURE");
  auto startsOfAsset = recordsOf("SE_NUNOZURE", soundtest::Record::Kind::Start);
  // Both starts are recorded under the shared asset, in the order of the calls; the volumes tell
  // which entry made which.
  ASSERT_EQ(startsOfAsset.size(), 2u);
  EXPECT_DOUBLE_EQ(startsOfAsset[0].volume, 1.25) << "2.5 times the effect volume";
  EXPECT_DOUBLE_EQ(startsOfAsset[1].volume, 0.9) << "1.8 times the effect volume";
  EXPECT_TRUE(sm().se("SE_NUNOZURE_BIG")->isPlay());
  EXPECT_TRUE(sm().se("SE_NUNOZURE")->isPlay());
  EXPECT_EQ(sm().cachedSENames().size(), 2u);
}

TEST_F(Registry, TheVocalLayerIsAnEffectAndTheInstrumentalIsMusic) {
  // Each call searches only its own table, so a name from the other one starts nothing, although
  // it is registered.
  master->playBGM("BGM_MAIN_VOCAL");
  EXPECT_EQ(sm().getCurrentBGM(), "");
  master->playSE("BGM_MAIN_instrument");
  EXPECT_TRUE(device().records().empty());

  // The title plays both together.
  master->playBGM("BGM_MAIN_instrument");
  master->playSE("BGM_MAIN_VOCAL");
  EXPECT_EQ(starts("BGM_MAIN_instrument"), 1);
  EXPECT_EQ(starts("BGM_MAIN_VOCAL"), 1);
  master->chudanSEAll();
  EXPECT_FALSE(sm().se("BGM_MAIN_VOCAL")->isPlay()) << "the effect pause holds the vocal layer";
  EXPECT_TRUE(sm().bgm("BGM_MAIN_instrument")->isPlay());
}

TEST_F(Registry, TheEmptyNamePlaysNothingAndIsNotReported) {
  // The empty name is ignored without a log line, whereas an unknown name is reported.
  master->playSE("");
  EXPECT_TRUE(device().records().empty());
  EXPECT_TRUE(lines.empty());
}

TEST_F(Registry, AnUnknownNamePlaysNothingWithAWarningAndReadsAsSilent) {
  master->playSE("SE_NOT_THERE");
  EXPECT_TRUE(device().records().empty());
  EXPECT_TRUE(logged("[MySoundManager] <WARNING> playSE() @ 登録されていないサウンドです: SE_NOT_THERE"));
  // The volume getters give 0 for an unknown name, so a caller cannot tell it from a sound that is
  // turned down.
  EXPECT_EQ(master->getSeDefaultVolPer("SE_NOT_THERE"), 0);
  EXPECT_EQ(master->getSeCurrentVolPer("SE_NOT_THERE"), 0);
}

TEST_F(Registry, TheBonusVersionOfTheGhostTrackSoundsOnceTheOriginalGoesOn) {
  master->playBGM("BGM_GHOST_4_BONAS");
  // The bonus entry has a single pass and must end by itself within the limit.
  ASSERT_TRUE(framesUntil([&] { return !sm().bgm("BGM_GHOST_4_BONAS")->isPlay(); }, 400));
  EXPECT_EQ(starts("BGM_GHOST_4"), 1);
  master->playBGM("BGM_GHOST_4");
  // Starts are counted for the shared asset: one from the bonus entry, one from the call above,
  // and the third is the original beginning its second pass.
  ASSERT_TRUE(framesUntil([&] { return starts("BGM_GHOST_4") == 3; }, 800));
  EXPECT_TRUE(sm().bgm("BGM_GHOST_4")->isPlay());
}

TEST_F(Registry, TheSavedVolumesReachEveryEntry) {
  // Written after SetUp() has already applied the first-run volumes, so the second master below
  // finds these values as saved ones.
  store.data["bgmVol"] = "0.5";
  store.data["seVol"] = "0.4";
  // The copy is made before the reset destroys the old host; it takes the pointer to the same
  // store along.
  auto host = std::make_unique<soundtest::FakeHost>(*fake);
  master.reset();
  fake = host.get();
  master = std::make_unique<SoundMaster>(std::move(host));
  master->initMasterVolume();
  // The results are default times saved volume: 1.2 * 0.5 for the track, then 2.5 * 0.4 and 0.2 *
  // 0.4 for the effects.
  EXPECT_DOUBLE_EQ(master->getBgmCurrentVolPer("BGM_RYOSIN"), 0.6);
  EXPECT_DOUBLE_EQ(master->getSeCurrentVolPer("SE_CHOKI"), 1.0);
  EXPECT_DOUBLE_EQ(master->getSeCurrentVolPer("SE_PIKO"), 0.08);
  // A sound registered afterwards plays at its default until the volumes are applied again.
  master->sm->addSE("SE_LATE", "SE_LATE", 0, 1, 1.0);
  EXPECT_DOUBLE_EQ(master->getSeCurrentVolPer("SE_LATE"), 1.0);
  master->initMasterVolume();
  EXPECT_DOUBLE_EQ(master->getSeCurrentVolPer("SE_LATE"), 0.4);
}

}  // namespace
