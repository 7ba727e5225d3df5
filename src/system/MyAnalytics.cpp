/*
 * Takes event names from the game, holds them in a queue, and sends them one by one through an
 * ApiHelper request. Each public send method ends in addWaiting; the frame listener runs
 * sendEventLoop, which moves the head of the queue into currentSendingEvent_ and starts the
 * request, and onSent records the result and empties that slot. While the slot is filled nothing
 * else is sent, so it works as the lock of the whole class. The queue and the two lists of sent
 * names are kept in the store as comma-separated text, read back in the constructor.
 */
#include "system/MyAnalytics.h"

#include <algorithm>
#include <regex>

#include "Main.h"
#include "system/MainShori.h"
#include "system/Utils/ApiHelper.h"
#include "tessel/utility/Device.h"
#include "tessel/utility/Str.h"

namespace {

const char* const kWaitingKey = "System.SendWaitingEvents";
const char* const kSentUniqueKey = "System.SentUniqueEvents";
const char* const kSentStageKey = "System.SentUniqueStageEvents";

// Nothing is escaped, so no item may contain a comma. Names that passed isValidEventName cannot,
// and the marks "*" and "#" do no harm: {"*Open", "#F007B"} becomes "*Open,#F007B".
std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out;
}

// Empty text gives an empty list, not a list with one empty name, so a store without entries
// starts with nothing queued. Inside other text an empty piece is kept: "A,,B" gives three items,
// the middle one empty.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// regex_match must cover the whole name, so one bad character rejects it, and the "+" rejects the
// empty name. requestUrl relies on this when it appends the name to the address without encoding
// it.
bool MyAnalytics::isValidEventName(const std::string& eventName) {
  static const std::regex pattern("[a-zA-Z0-9-]+");
  return std::regex_match(eventName, pattern);
}

MyAnalytics::MyAnalytics(bool enableDebugLog) : SystemBaseClass("MyAnalytics", enableDebugLog) {
  apiHelper_ = std::make_unique<ApiHelper>("MyAnalytics_API", enableDebugLog);
  apiHelper_->successHandler = [this](const std::string&) { onSent(); };
  readSavedLists();
  subscribeFrameStep();
}

MyAnalytics::~MyAnalytics() { unsubscribeFrameStep(); }

void MyAnalytics::readSavedLists() {
  sentUniqueEventList_ = readList(kSentUniqueKey);
  sentUniqueStageEventList_ = readList(kSentStageKey);
  // A damaged entry is dropped with a line rather than sent as it stands.
  for (const std::string& text : readList(kWaitingKey)) {
    // The check comes after unpacking because the stored text may begin with "*" or "#", which the
    // name pattern would refuse.
    MyAnalyticsEvent event = MyAnalyticsEvent::createFrom(text);
    if (!isValidEventName(event.eventName)) {
      logWarning("MyAnalytics() @ 保存された送信待ちイベントが不正なため破棄します。: " + text);
      continue;
    }
    addWaiting(std::move(event));
  }
}

void MyAnalytics::addWaiting(MyAnalyticsEvent event) {
  // Saved events pass through here as well, so the limit also holds for what is read at start-up.
  // The event in flight has left the queue and is not counted.
  if (waitingQueue_.size() >= MAX_WAITING_EVENTS) {
    logWarning("addWaiting() @ 送信待ちイベントが上限 (" + std::to_string(MAX_WAITING_EVENTS) +
               ") に達したため、最も古いイベントを破棄します: " + waitingQueue_.front().eventName);
    waitingQueue_.pop_front();
  }
  waitingQueue_.push_back(std::move(event));
}

std::vector<std::string> MyAnalytics::readList(const std::string& key) const {
  return split(getFromDB(key, "").toString());
}

void MyAnalytics::subscribeFrameStep() {
  Main* app = Main::getInstance();
  // Without the frame event nothing drives sendEventLoop. Events are still accepted and wait in
  // the queue, where onDeactivate can save them.
  if (!app) {
    logWarning("MyAnalytics() @ アプリケーションがないため、イベントは送信されません。");
    return;
  }
  frameSource_ = app;
  frameListener_ = app->addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { sendEventLoop(); });
}

// The service is made while the application object is still being built, so it keeps
// the object itself; once that object no longer answers as the instance it is going,
// and its listeners with it.
void MyAnalytics::unsubscribeFrameStep() {
  if (frameListener_ && frameSource_ && frameSource_ == Main::getInstance())
    frameSource_->removeEventListener(platform::Event::ENTER_FRAME, frameListener_);
  // Clearing both fields makes a second call harmless; exit() and the destructor each make one.
  frameListener_ = 0;
  frameSource_ = nullptr;
}

void MyAnalytics::sendEvent(const std::string& eventName) { enqueue(eventName, false); }
void MyAnalytics::sendEventUnique(const std::string& eventName) { enqueue(eventName, true); }

// The replacement must precede the check, since "_" itself is not an allowed character:
// "Stage_Clear_001" passes as "Stage-Clear-001". A unique name that was already sent is still
// queued here; sendEventLoop sorts it out.
void MyAnalytics::enqueue(const std::string& eventName, bool isUnique) {
  const std::string name = tessel::Str::replaceAll(eventName, "_", "-");
  const std::string method = isUnique ? "sendEventUnique() @ " : "sendEvent() @ ";
  logInfo(method + name);
  if (!isValidEventName(name)) {
    logWarning(method + "使用不可の文字が含まれているためイベントのため送信しません。: " + name);
    return;
  }
  addWaiting(MyAnalyticsEvent(name, isUnique));
}

// Stage 7 with isClearEvent gives "Stage-First-007-Clear" and, when asked,
// "Stage-Total-007-Clear". The First event is queued on every call, and the repeat is dropped only
// when its turn comes.
void MyAnalytics::sendStageEvent(int stageNo, bool isClearEvent, bool sendTotalEvent) {
  const std::string nnn = tessel::Str::zeroPadding(stageNo, 3);
  const std::string ending = isClearEvent ? "-Clear" : "-Begin";
  logInfo("sendStageEvent() @ Stage-First-" + nnn + ending + (sendTotalEvent ? " + Total" : ""));
  addWaiting(MyAnalyticsEvent("Stage-First-" + nnn + ending, false, true));
  if (sendTotalEvent) addWaiting(MyAnalyticsEvent("Stage-Total-" + nnn + ending, false, true));
}

std::string MyAnalytics::requestUrl(const MyAnalyticsEvent& event) const {
  const std::string base = ApiHelper::serverUrl("api_v1/send_event_ver2.php");
  // The empty result tells sendEventLoop that no server is set.
  if (base.empty()) return "";
  const int appID = main ? main->appID : 196;
  // Every platform other than iOS is reported as 2, the desktop included.
  std::string url = base + "?app_id=" + std::to_string(appID) + "&os=" + (tessel::Device::isIos() ? "1" : "2") +
                    "&v_no=" + MainShori::vNo +
                    "&event_user_kubun=" + std::to_string(getFromDB("System.EventUserKubun", 0).toInt());
  if (getFromDB("install", 0).toInt() == 1) url += "&install_date=" + getFromDB("install_date_label", "").toString();
  return url + "&prefix=" + event.eventName;
}

// One event at most goes into flight per frame; a dropped duplicate takes its frame.
void MyAnalytics::sendEventLoop() {
  if (!isActive) {
    logDebug("sendEventLoop() @ 非アクティブのため送信しません。");
    return;
  }
  if (currentSendingEvent_ || waitingQueue_.empty()) return;
  MyAnalyticsEvent event = waitingQueue_.front();
  // Tested at sending time rather than when queued, so that of two equal unique events waiting
  // together the second is dropped once the first has been recorded.
  if (event.isUnique && contains(sentUniqueEventList_, event.eventName)) {
    waitingQueue_.pop_front();
    logDebug("sendEventLoop() @ 送信済みのユニークイベントのため破棄: " + event.eventName);
    return;
  }
  // Looking for "First" leaves the Total events out of this filter, so they go out each time.
  // Begin and Clear have different short names, F007B and F007C, and are therefore tracked
  // separately.
  if (event.isStageEvent && event.eventName.find("First") != std::string::npos &&
      contains(sentUniqueStageEventList_, event.shortName)) {
    waitingQueue_.pop_front();
    logDebug("sendEventLoop() @ 送信済みのステージイベントのため破棄: " + event.eventName);
    return;
  }
  waitingQueue_.pop_front();
  // Must be set before onSent can run, because onSent does nothing while the slot is empty.
  currentSendingEvent_ = event;
  const std::string url = requestUrl(event);
  if (!isProduction_) {
    logInfo("sendEventLoop() @ iOS または Android 環境ではないので実際には送信しません。");
    onSent();
    return;
  }
  // The slot stays filled on this path, which stops the loop at its earlier check and keeps the
  // warning from being written again on each frame.
  if (url.empty()) {
    logWarning("sendEventLoop() @ サーバーが設定されていないため送信できません。待機します: " + event.eventName);
    return;
  }
  apiHelper_->setUrl(url, true, TIMEOUT_SEC, RETRY_DELAY_SEC, true);
  apiHelper_->sendRequest();
}

void MyAnalytics::onSent() {
  // A success reported after onDeactivate has taken the event back is ignored here; the event is
  // in the queue again and will be sent from there.
  if (!currentSendingEvent_) return;
  const MyAnalyticsEvent event = *currentSendingEvent_;
  logInfo("apiSuccessHandler() @ 送信完了: " + event.toLogString());
  if (event.isUnique) {
    if (contains(sentUniqueEventList_, event.eventName)) {
      logDebug("apiSuccessHandler() @ 記録済みのユニークイベント: " + event.eventName);
    } else {
      // The list is stored as soon as the event is sent, without waiting for the next suspension
      // as the queue does.
      sentUniqueEventList_.push_back(event.eventName);
      setForDB(kSentUniqueKey, join(sentUniqueEventList_), true);
    }
  }
  if (event.isStageEvent && event.eventName.find("First") != std::string::npos) {
    if (contains(sentUniqueStageEventList_, event.shortName)) {
      logDebug("apiSuccessHandler() @ 記録済みのステージイベント: " + event.shortName);
    } else {
      sentUniqueStageEventList_.push_back(event.shortName);
      setForDB(kSentStageKey, join(sentUniqueStageEventList_), true);
    }
  }
  // Frees the slot, so the next frame step can take the following event.
  currentSendingEvent_.reset();
}

// An unchanged queue (the empty one, mostly) needs no write and no flush.
void MyAnalytics::saveWaitingEvents() {
  std::vector<std::string> texts;
  for (const MyAnalyticsEvent& event : waitingQueue_) texts.push_back(event.toString());
  // toString adds the kind marks, so createFrom can tell unique and stage events apart at the next
  // start.
  const std::string text = join(texts);
  if (text == getFromDB(kWaitingKey, "").toString()) return;
  setForDB(kWaitingKey, text, true);
}

void MyAnalytics::onActivate() { SystemBaseClass::onActivate(); }

void MyAnalytics::onDeactivate() {
  SystemBaseClass::onDeactivate();
  // The order matters: the request is stopped first, then its event returns to the head, and only
  // then is the queue saved, so that the saved text includes the event that was in flight.
  if (apiHelper_) apiHelper_->abortRequest();
  if (currentSendingEvent_) {
    waitingQueue_.push_front(*currentSendingEvent_);
    currentSendingEvent_.reset();
  }
  saveWaitingEvents();
}

void MyAnalytics::exit() {
  // The frame step is detached before the helper is disposed, so no later frame can start a
  // request on it.
  unsubscribeFrameStep();
  if (apiHelper_) apiHelper_->dispose();
  SystemBaseClass::exit();
}

std::string MyAnalytics::DEBUG_getSendingEventName() const {
  return currentSendingEvent_ ? currentSendingEvent_->eventName : "";
}

// Writes log lines only and queues nothing. It applies the same replacement as enqueue, so
// "Stage_Clear_001" shows OK while "event 01" shows NG because of the space.
void MyAnalytics::DEBUG_validateTest() const {
  for (const char* sample : {"Stage-Clear-001", "Stage_Clear_001", "event 01", "event&01", "イベント", "ABC-xyz-789"}) {
    const std::string name = tessel::Str::replaceAll(sample, "_", "-");
    logDebug(std::string("DEBUG_validateTest() @ ") + sample + " => " + (isValidEventName(name) ? "OK" : "NG"));
  }
}
