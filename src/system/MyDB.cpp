/*
 * Chooses a ping from the saved values, sends it and stores the day once an answer arrives.
 * _install picks the mode, send builds the address and starts the request, and either onReply or
 * onFailure closes it. install_chu turns away further calls from the moment _install is entered
 * until one of these two clears it. The save object is held by raw pointer, so it must outlive the
 * request.
 */
#include "system/MyDB.h"

#include <ctime>
#include <utility>

#include "Main.h"
#include "platform/net/url_policy.h"
#include "platform/runtime.h"
#include "system/BaseSharedObject.h"
#include "system/Utils/ApiHelper.h"
#include "tessel/core/Log.h"
#include "tessel/utility/Device.h"
#include "tessel/utility/Random.h"

namespace {

const char* const kMyDBClass = "MyDB";

// Uses find so that looking up a missing key adds no entry to the save data.
platform::Value read(BaseSharedObject* so, const std::string& key) {
  auto it = so->data.find(key);
  return it == so->data.end() ? platform::Value() : it->second;
}

// 3 gives "03", 12 gives "12".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

MyDB::MyDB(std::string domain) : domain_(std::move(domain)) {}

MyDB::~MyDB() {
  // The request's callbacks capture this, so a running one must be aborted before the object goes.
  if (load_) platform::net::HttpClient::shared().abort(load_);
}

std::string MyDB::todayLabel() {
  const double ms = platform::Runtime::current().clock().epochMs();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124, 2 and 5 give "2024-03-05".
  return std::to_string(local.tm_year + 1900) + "-" + twoDigits(local.tm_mon + 1) + "-" + twoDigits(local.tm_mday);
}

void MyDB::_install(BaseSharedObject* so) {
  if (install_chu == 1) return;
  install_chu = 1;
  so_ = so;
  if (!so_) return;
  if (read(so_, "install").toInt() == 1) {
    const platform::Value installDate = read(so_, "install_date_label");
    const std::string installText = installDate.isNullish() ? "" : installDate.toString();
    const platform::Value active = read(so_, "active_label");
    const bool activeToday = !active.isNullish() && active.toString() == todayLabel();
    // No activity ping goes out if today's label is already stored or no install date is known.
    // install_chu then stays 1, so later calls return at once.
    if (!activeToday && !installText.empty()) send("act", installText);
  } else {
    send("ini", "");
  }
}

void MyDB::send(const std::string& mode, const std::string& installDate) {
  Main* main = Main::getInstance();
  // Fixed values are used when there is no Main instance.
  const std::string prefix = main ? main->appPrefix : "pipo";
  const int appID = main ? main->appID : 196;
  const std::string base = platform::net::baseUrlOf(domain_.empty() ? ApiHelper::serverDomain() : domain_);
  if (base.empty()) {
    // install_chu stays 1: nothing more is tried in this run.
    tessel::Log::logWarning(kMyDBClass, "_install() @ No server is set; the " + mode + " ping is not sent.");
    return;
  }
  std::string url = base + "install/" + prefix + "_install.php?ram=" + std::to_string(tessel::Random::range(1, 99999)) +
                    "&os=" + (tessel::Device::isIos() ? "1" : "2") + "&mode=" + mode + "&app_id=" + std::to_string(appID);
  if (mode == "act") url += "&install_date=" + installDate;

  platform::net::HttpRequest request;
  request.url = url;
  request.timeoutMs = TIMEOUT_MS;
  load_ = platform::net::HttpClient::shared().send(
      std::move(request), {nullptr, [this](int, const std::string&) { onReply(); },
                           [this](const platform::net::HttpError&) { onFailure(); }});
}

void MyDB::onReply() {
  load_ = 0;
  install_chu = 0;
  if (!so_) return;
  // The day of the answer, not of the sending.
  const std::string today = todayLabel();
  // Only the first answered ping writes these two keys, so the install date stays at its first day
  // while active_label moves on.
  if (read(so_, "install").toInt() == 0) {
    so_->data["install"] = 1;
    so_->data["install_date_label"] = today;
  }
  so_->data["active_label"] = today;
  so_->flush();
}

// A time-out, a network error or an error status: nothing is stored, so the next
// start sends the same ping again.
void MyDB::onFailure() {
  load_ = 0;
  install_chu = 0;
}
