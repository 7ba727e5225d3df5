/*
 * Holds music and effects in two tables by name and turns calls by name into calls on the sounds.
 * One piece of music is current at a time, tracked by currentBGM, where the empty string means
 * none; effects may overlap, and a bounded cache limits how many stay open after playing. A frame
 * listener steps fades and envelopes and writes changed volumes to the store after a delay. Pause
 * and mute each keep a flag for the system and one for other callers, and sound returns only when
 * both are clear. Many operations do nothing while suspended() holds.
 */
#include "system/MySoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/sprite.h"
#include "system/BaseSharedObject.h"
#include "tessel/core/Log.h"

namespace {

const std::string kLogName = "MySoundManager";

// A volume in whole hundredths, cut toward zero as a slider step would be. The
// representation error of the product (0.29 * 100 is 28.999999999999996) must not
// cost a hundredth, so a product within a hair of a whole number counts as that number.
double cutToHundredths(double v) {
  // By contrast 0.299 gives 29.9, too far from 30 to be a representation error, so it is cut to
  // 0.29.
  double scaled = v * 100;
  double nearest = std::round(scaled);
  double whole = std::fabs(scaled - nearest) < 1e-7 ? nearest : std::trunc(scaled);
  return whole / 100;
}

}  // namespace

MySoundManager::MySoundManager(SoundHost& host) : host(host) {
  frameSource = std::make_shared<platform::Sprite>();
  frameListener = frameSource->addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { sound_loop(); });
  readSavedVolumes();
  // The save delay is host.fps() frames, and at least one.
  soDelayMax = std::max(1, host.fps());
}

MySoundManager::~MySoundManager() {
  // The listener holds a raw this, so it must be gone before the manager is.
  frameSource->removeEventListener(platform::Event::ENTER_FRAME, frameListener);
  // The sounds go before the cache that points at them.
  cacheSEArray.clear();
}

// --- saved volumes ---

void MySoundManager::readSavedVolumes() {
  BaseSharedObject* so = host.store();
  if (!so) return;
  auto saved = [&](const std::string& key) {
    auto it = so->data.find(key);
    return it == so->data.end() ? platform::Value() : it->second;
  };
  // A marker that reads as 0 means the store was not set up yet: both volumes start at full and
  // are written at once. The lookups below read the store again and so see these values.
  if (saved("masterVolIni").toInt() == 0) {
    so->data["masterVolIni"] = 1;
    so->data["bgmVol"] = 1;
    so->data["seVol"] = 1;
    so->flush();
  }
  auto volume = [&](const std::string& key) {
    double v = saved(key).toNumber();
    // Finite values are pulled into range, 1.7 to 1 and -0.2 to 0; NaN and infinity become 1. Only
    // the field is corrected here, while the store keeps its value until a volume is next set.
    if (!std::isfinite(v) || v < 0 || v > 1) {
      tessel::Log::logWarning(kLogName, "MySoundManager() @ 保存された音量が読めません: " + key + " = " +
                                            saved(key).toString());
      return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0;
    }
    return v;
  };
  _bgmVol = volume("bgmVol");
  _seVol = volume("seVol");
}

void MySoundManager::saveVolume(const char* key, double& field, double v) {
  // NaN would pass through std::clamp unchanged and spread to each sound's level, so the old
  // volume stays. Infinity is let through and ends at 1.
  if (std::isnan(v)) {
    tessel::Log::logWarning(kLogName, std::string(key) + " @ 音量が数値ではありません");
    return;
  }
  field = std::clamp(cutToHundredths(v), 0.0, 1.0) + 0.0;  // + 0.0 turns -0 into 0
  if (BaseSharedObject* so = host.store()) so->data[key] = field;
  scheduleSave();
}

void MySoundManager::scheduleSave() {
  soDelayFlg = 1;
  // Starting the count again on each change is what holds the flush back while a slider is still
  // moving.
  soDelayCnt = 0;
}

void MySoundManager::setBgmVol(double v) {
  saveVolume("bgmVol", _bgmVol, v);
  changeBgmVol();
}

void MySoundManager::setSeVol(double v) {
  saveVolume("seVol", _seVol, v);
  changeSeVol();
}

// Reading can change state: differing volumes are first levelled to their mean, applied to the
// sounds and scheduled for saving. With 0.3 and 0.55 the mean 0.425 is cut to hundredths, so both
// become 0.42 and that is returned.
double MySoundManager::masterVol() {
  if (_bgmVol != _seVol) {
    double mean = (_bgmVol + _seVol) / 2;
    setBgmVol(mean);
    setSeVol(mean);
  }
  return _bgmVol;
}

void MySoundManager::setMasterVol(double v) {
  setBgmVol(v);
  setSeVol(v);
  changeMasterVol();
}

void MySoundManager::changeBgmVol() {
  // Goes to silent sounds too, since each keeps its own product of default and master volume for
  // its next play.
  for (auto& [name, sound] : mySoundBGMArr) sound->changeMasterVol(_bgmVol);
}

void MySoundManager::changeSeVol() {
  for (auto& [name, sound] : mySoundSEArr) sound->changeMasterVol(_seVol);
}

void MySoundManager::changeMasterVol() {
  changeBgmVol();
  changeSeVol();
}

// --- registration and lookup ---

void MySoundManager::add(Table& table, const std::string& name, const std::string& soundClass, double startTime,
                         int loops, double volume) {
  // The empty name is refused because currentBGM uses it for no music.
  if (name.empty() || table.count(name)) return;  // the first registration stays
  volume = std::min(volume, VOLME_250);
  table.emplace(name, std::make_unique<MySound>(soundClass, startTime, loops, volume, name));
  if (_isTrace) table[name]->traceEnable();
}

void MySoundManager::addSE(const std::string& seName, const std::string& soundClass, double startTime, int loops,
                           double volume) {
  add(mySoundSEArr, seName, soundClass, startTime, loops, volume);
}

void MySoundManager::addBGM(const std::string& bgmName, const std::string& soundClass, double startTime, int loops,
                            double volume) {
  add(mySoundBGMArr, bgmName, soundClass, startTime, loops, volume);
}

// Looks a name up for an operation and returns null when it is unknown. An unknown name is logged
// once, by the first operation that meets it; warnedNames is shared by both tables.
MySound* MySoundManager::find(Table& table, const std::string& name, const char* operation) {
  auto it = table.find(name);
  if (it != table.end()) return it->second.get();
  // The empty name is the deliberate "no sound" of a button.
  if (!name.empty() && warnedNames.insert(name).second)
    tessel::Log::logWarning(kLogName, std::string(operation) + "() @ 登録されていないサウンドです: " + name);
  return nullptr;
}

// A plain query: unlike find, it logs nothing for an unknown name.
const MySound* MySoundManager::se(const std::string& seName) const {
  auto it = mySoundSEArr.find(seName);
  return it == mySoundSEArr.end() ? nullptr : it->second.get();
}

const MySound* MySoundManager::bgm(const std::string& bgmName) const {
  auto it = mySoundBGMArr.find(bgmName);
  return it == mySoundBGMArr.end() ? nullptr : it->second.get();
}

// --- music ---

void MySoundManager::playMusic(const std::string& bgmName, int msec, const char* operation) {
  if (suspended()) return;
  if (bgmName == currentBGM) return;  // one piece of music runs on across scenes
  // Looked up before the running music is stopped, so an unknown or empty name leaves that music
  // playing.
  MySound* next = find(mySoundBGMArr, bgmName, operation);
  if (!next) return;
  if (!currentBGM.empty()) {
    auto it = mySoundBGMArr.find(currentBGM);
    if (it != mySoundBGMArr.end()) it->second->_stop();  // a pending fade-out completes now
  }
  // Set after the old music's _stop, whose fade completion may clear currentBGM. If no channel
  // opens, the name stays empty so that a later request tries again.
  currentBGM = next->_play(msec) ? bgmName : "";
}

void MySoundManager::playBGM(const std::string& bgmName) { playMusic(bgmName, 0, "playBGM"); }

void MySoundManager::playFadeBGM(const std::string& bgmName, int msec) { playMusic(bgmName, msec, "playFadeBGM"); }

void MySoundManager::stopBGM() {
  if (suspended() || currentBGM.empty()) return;
  auto it = mySoundBGMArr.find(currentBGM);
  if (it != mySoundBGMArr.end()) it->second->_stop();
  currentBGM.clear();
}

void MySoundManager::stopFadeBGM(int msec) {
  if (suspended() || currentBGM.empty()) return;
  auto it = mySoundBGMArr.find(currentBGM);
  if (it == mySoundBGMArr.end()) return;
  // The completion may run many frames later, so it carries its own copy of the name and clears
  // currentBGM only if no other music has taken over. If the music has no open channel, it runs
  // before _stop_fade returns.
  std::string fading = currentBGM;
  // The name stays current while the fade runs, so asking for it again does not restart it.
  it->second->_stop_fade(msec, [this, fading] {
    if (currentBGM == fading) currentBGM.clear();
  });
}

// --- effects and the cache ---

void MySoundManager::playSE(const std::string& seName) {
  if (suspended()) return;
  MySound* sound = find(mySoundSEArr, seName, "playSE");
  if (!sound) return;
  // Playing again restarts the effect and renews its lastPlayTime, which is what eviction
  // compares; its place in the cache does not matter.
  sound->_play();
  for (const auto& entry : cacheSEArray)
    if (entry.first == seName) return;
  // Room is made before the new entry goes in, so the effect just started cannot be the one
  // evicted. With a limit of 3, a fourth name stops the one started longest ago.
  if (static_cast<int>(cacheSEArray.size()) >= _cacheSEMax) evictOldestCached();
  cacheSEArray.emplace_back(seName, sound);
}

void MySoundManager::evictOldestCached() {
  if (cacheSEArray.empty()) return;
  auto oldest = std::min_element(cacheSEArray.begin(), cacheSEArray.end(), [](const auto& a, const auto& b) {
    return a.second->lastPlayTime() < b.second->lastPlayTime();
  });
  oldest->second->_stop();  // even if it still sounds: it gives up its opened sound
  cacheSEArray.erase(oldest);
}

void MySoundManager::dropFromCache(const std::string& seName) {
  // Only forgets the entry; stopping the sound is left to the caller.
  std::erase_if(cacheSEArray, [&](const auto& entry) { return entry.first == seName; });
}

std::vector<std::string> MySoundManager::cachedSENames() const {
  std::vector<std::string> names;
  for (const auto& entry : cacheSEArray) names.push_back(entry.first);
  return names;
}

void MySoundManager::stopSE(const std::string& seName) {
  if (suspended()) return;
  MySound* sound = find(mySoundSEArr, seName, "stopSE");
  if (!sound) return;
  sound->_stop();
  dropFromCache(seName);
}

void MySoundManager::stopSEAll() {
  if (suspended()) return;
  // Walks the whole table, not just the cache, because a paused effect has left the cache but must
  // lose its pause too.
  for (auto& [name, sound] : mySoundSEArr) sound->_stop();
  cacheSEArray.clear();
}

// --- pause and resume ---

void MySoundManager::chudanBGM(bool fromSystem) {
  (fromSystem ? _isChudanBGMFromSystem : _isChudanBGM) = true;
  for (auto& [name, sound] : mySoundBGMArr) {
    // A second pause, say from the system after one from the game, must not reach _stop: that
    // would clear the pause flag and the sound could not resume.
    if (sound->isChudan()) continue;
    if (sound->isPlay()) {
      sound->_chudan();
    } else {
      // Nothing to resume here, but _stop still closes an asset left open after the sound ended by
      // itself.
      sound->_stop();
    }
  }
}

void MySoundManager::rePlayBGM(bool fromSystem) {
  (fromSystem ? _isChudanBGMFromSystem : _isChudanBGM) = false;
  // If both sides paused, the first release only clears its own flag and the second one resumes
  // the music.
  if (_isChudanBGM || _isChudanBGMFromSystem) return;
  // Pausing during stopFadeBGM's fade runs its completion, which clears currentBGM, so music that
  // was fading out does not come back.
  if (currentBGM.empty()) return;
  auto it = mySoundBGMArr.find(currentBGM);
  if (it != mySoundBGMArr.end()) it->second->_rePlay();
}

void MySoundManager::chudanSEAll(bool fromSystem) {
  (fromSystem ? _isChudanSEFromSystem : _isChudanSE) = true;
  for (auto& [name, sound] : mySoundSEArr) {
    if (sound->isChudan()) continue;
    if (sound->isPlay()) {
      sound->_chudan();
    } else {
      sound->_stop();
    }
    // The pause has closed the asset, so the effect no longer needs a cache place.
    dropFromCache(name);
  }
}

void MySoundManager::rePlaySEAll(bool fromSystem) {
  (fromSystem ? _isChudanSEFromSystem : _isChudanSE) = false;
  if (_isChudanSE || _isChudanSEFromSystem) return;
  if (suspended()) return;
  // _rePlay ignores sounds that were not paused, so the whole table can be walked.
  for (auto& [name, sound] : mySoundSEArr) sound->_rePlay();
}

// --- mute ---

void MySoundManager::mute(bool fromSystem) {
  (fromSystem ? _isMutedFromSystem : _isMuted) = true;
  for (auto& [name, sound] : mySoundBGMArr) sound->mute(true);
  for (auto& [name, sound] : mySoundSEArr) sound->mute(true);
}

void MySoundManager::unMute(bool fromSystem) {
  (fromSystem ? _isMutedFromSystem : _isMuted) = false;
  // Either remaining mute keeps everything silent; the levels recorded meanwhile are heard once
  // both are off.
  if (_isMuted || _isMutedFromSystem) return;
  for (auto& [name, sound] : mySoundBGMArr) sound->mute(false);
  for (auto& [name, sound] : mySoundSEArr) sound->mute(false);
}

// --- the sound switch ---

void MySoundManager::switchOff(Table& table) {
  for (auto& [name, sound] : table) {
    sound->volumeDisable();
    // Set at once, because sounds without a fade or a varying envelope get no frame step that
    // would silence them.
    if (sound->isPlay() && sound->soundChannel()) sound->applyLevel(0);
  }
}

void MySoundManager::switchOn(Table& table) {
  for (auto& [name, sound] : table) {
    sound->volumeEnable();
    if (sound->isPlay() && sound->soundChannel()) {
      // switchOff overwrote the recorded level with 0, so it is worked out anew. An envelope level
      // lacks the master volume, so 0.5 at master 0.8 gives 0.4; currentVol already includes it.
      double level = sound->isName() ? sound->getCurrentVolumeArr() * sound->masterVolume() : sound->currentVol();
      sound->applyLevel(level);
    }
  }
}

void MySoundManager::volOffBGM() {
  if (!suspended()) switchOff(mySoundBGMArr);
}

void MySoundManager::volOffSE() {
  if (!suspended()) switchOff(mySoundSEArr);
}

void MySoundManager::volOnBGM() {
  if (!suspended()) switchOn(mySoundBGMArr);
}

void MySoundManager::volOnSE() {
  if (!suspended()) switchOn(mySoundSEArr);
}

// --- one sound's volumes ---

void MySoundManager::changeDefaultBgmVol(const std::string& bgmName, double vol) {
  if (MySound* sound = find(mySoundBGMArr, bgmName, "changeDefaultBgmVol")) sound->changeDefaultVol(vol);
}

void MySoundManager::changeDefaultSeVol(const std::string& seName, double vol) {
  if (MySound* sound = find(mySoundSEArr, seName, "changeDefaultSeVol")) sound->changeDefaultVol(vol);
}

double MySoundManager::getBgmDefaultVolPer(const std::string& bgmName) {
  MySound* sound = find(mySoundBGMArr, bgmName, "getBgmDefaultVolPer");
  // The sound's own volume before the master volume; an unknown name reads as 0.
  return sound ? sound->defVol() : 0;
}

double MySoundManager::getSeDefaultVolPer(const std::string& seName) {
  MySound* sound = find(mySoundSEArr, seName, "getSeDefaultVolPer");
  return sound ? sound->defVol() : 0;
}

double MySoundManager::getBgmCurrentVolPer(const std::string& bgmName) {
  MySound* sound = find(mySoundBGMArr, bgmName, "getBgmCurrentVolPer");
  // Default times master, cut to thousandths; a running fade or envelope does not show in it.
  return sound ? sound->currentVol() : 0;
}

double MySoundManager::getSeCurrentVolPer(const std::string& seName) {
  MySound* sound = find(mySoundSEArr, seName, "getSeCurrentVolPer");
  return sound ? sound->currentVol() : 0;
}

// --- envelopes ---

void MySoundManager::startVolBGM(const std::string& bgmName, double volume) {
  // Setting a breakpoint opens the asset even when the sound is not playing, and it stays open
  // until a stop, reset or clear.
  if (MySound* sound = find(mySoundBGMArr, bgmName, "startVolBGM")) sound->_start_vol(volume);
}

void MySoundManager::endVolBGM(const std::string& bgmName, double volume) {
  if (MySound* sound = find(mySoundBGMArr, bgmName, "endVolBGM")) sound->_end_vol(volume);
}

void MySoundManager::insertVolBGM(const std::string& bgmName, int millisecond, double volume) {
  if (MySound* sound = find(mySoundBGMArr, bgmName, "insertVolBGM")) sound->_insert_vol(millisecond, volume);
}

void MySoundManager::startVolSE(const std::string& seName, double volume) {
  if (MySound* sound = find(mySoundSEArr, seName, "startVolSE")) sound->_start_vol(volume);
}

void MySoundManager::endVolSE(const std::string& seName, double volume) {
  if (MySound* sound = find(mySoundSEArr, seName, "endVolSE")) sound->_end_vol(volume);
}

void MySoundManager::insertVolSE(const std::string& seName, int millisecond, double volume) {
  if (MySound* sound = find(mySoundSEArr, seName, "insertVolSE")) sound->_insert_vol(millisecond, volume);
}

void MySoundManager::resetBGM(const std::string& bgmName) {
  // Also silences the sound, since _reset_vol releases its channel along with the envelope.
  if (MySound* sound = find(mySoundBGMArr, bgmName, "resetBGM")) sound->_reset_vol();
}

void MySoundManager::resetSE(const std::string& seName) {
  if (MySound* sound = find(mySoundSEArr, seName, "resetSE")) sound->_reset_vol();
}

// Shapes each pass to rise from silence and fall back to it. With 60 slots, msec 2000 and a level
// of 0.7, the points are 0 at slot 0, 0.7 at slots 20 and 40, and 0 at slot 60.
void MySoundManager::setLoopFedeBGM(const std::string& bgmName, int msec) {
  if (suspended()) return;
  MySound* sound = find(mySoundBGMArr, bgmName, "setLoopFedeBGM");
  if (!sound) return;
  double level = sound->currentVol();
  sound->_start_vol(0);  // opens the asset, so the length is known
  int slots = sound->soundLen();
  sound->_insert_vol(msec, level);
  sound->_insert_vol(slots * 100 - msec, level);
  sound->_end_vol(0);
}

// --- release ---

void MySoundManager::no_play_del_all() {
  if (suspended()) return;
  // A paused sound counts as not playing, so this closes it and ends its pause as well.
  for (auto& [name, sound] : mySoundBGMArr)
    if (!sound->isPlay()) sound->_stop();
  for (auto& [name, sound] : mySoundSEArr) {
    if (sound->isPlay()) continue;
    sound->_stop();
    dropFromCache(name);
  }
}

void MySoundManager::clearBGM(const std::string& bgmName) {
  MySound* sound = find(mySoundBGMArr, bgmName, "clearBGM");
  if (!sound) return;
  // soundDelete knows nothing of currentBGM. If the name stayed set, playMusic would take the
  // music as still running and return without playing it.
  if (bgmName == currentBGM) stopBGM();
  sound->soundDelete();
}

void MySoundManager::clearSE(const std::string& seName) {
  MySound* sound = find(mySoundSEArr, seName, "clearSE");
  if (!sound) return;
  sound->soundDelete();
  dropFromCache(seName);
}

void MySoundManager::clearBGMAll() {
  for (auto& [name, sound] : mySoundBGMArr) sound->soundDelete();
}

void MySoundManager::clearSEAll() {
  for (auto& [name, sound] : mySoundSEArr) sound->soundDelete();
  // The entries stand for opened assets, and the loop has just closed them all.
  cacheSEArray.clear();
}

// --- trace switch ---

void MySoundManager::traceEnable() {
  // Remembered as well as passed on, so that add() can switch tracing on for sounds registered
  // later.
  _isTrace = true;
  for (auto& [name, sound] : mySoundBGMArr) sound->traceEnable();
  for (auto& [name, sound] : mySoundSEArr) sound->traceEnable();
}

void MySoundManager::traceDisable() {
  _isTrace = false;
  for (auto& [name, sound] : mySoundBGMArr) sound->traceDisable();
  for (auto& [name, sound] : mySoundSEArr) sound->traceDisable();
}

// --- the frame ---

void MySoundManager::sound_loop() {
  // A run of volume changes is saved once, soDelayMax frames after the last of them.
  if (soDelayFlg && ++soDelayCnt >= soDelayMax) {
    soDelayFlg = 0;
    soDelayCnt = 0;
    if (BaseSharedObject* so = host.store()) so->flush();
  }
  // Comes after the save, so a pending volume change is still written while suspended.
  if (suspended()) return;
  // Only fades and varying envelopes need stepping. A fade-out that ends here runs its completion
  // inside the loop, which may clear currentBGM but leaves the table alone.
  for (auto& [name, sound] : mySoundBGMArr)
    if (sound->isPlay() && ((sound->isLoop() && sound->isName()) || sound->isFade())) sound->sound_loop();
  // The manager starts no fades on effects, so only their envelopes are checked.
  for (auto& [name, sound] : mySoundSEArr)
    if (sound->isPlay() && sound->isLoop() && sound->isName()) sound->sound_loop();
}
