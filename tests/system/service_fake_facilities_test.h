// Stand-ins for the phone facilities of push notifications and tracking
// authorisation: statuses the test sets, requests that wait until the test answers
// them, and a record of what was asked.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "system/MyIDFAFacility.h"
#include "system/MyPushNotificationsFacility.h"

namespace svctest {

// Lets a test play the phone's side of push notifications and tracking by hand. The service under
// test calls the overridden methods, which note the request in asked; the test then calls
// answer(), raise(), giveId() or failId() to deliver the outcome. Push outcomes travel as
// dispatched events, tracking outcomes through the callbacks stored with the request.
class FakePush : public MyPushNotificationsFacility {
 public:
  std::string status = NOT_DETERMINED;
  bool permitted = false;
  std::vector<std::string> asked;

  std::string version() override { return "fake"; }
  bool isSupported() override { return true; }
  std::string authorisationStatus() override { return status; }
  bool hasAuthorisation() override { return permitted; }
  void requestAuthorisation() override { asked.push_back("requestAuthorisation"); }
  void setup(const Description& d) override {
    asked.push_back("setup");
    description = d;
  }
  void registerService() override { asked.push_back("register"); }
  bool canOpenDeviceSettings() override { return true; }
  void openDeviceSettings() override { asked.push_back("openDeviceSettings"); }

  // The player's answer to the permission request.
  void answer(bool allow) {
    status = allow ? AUTHORISED : DENIED;
    permitted = allow;
    // The status and the permission are set before the event goes out, because a listener may
    // query the facility from inside its handler.
    MyPushEvent e(MyPushEvent::AUTHORISATION_CHANGED);
    e.status = status;
    dispatchEvent(e);
  }
  // Sends an event without touching status or permitted; a test that needs those changed sets them
  // itself.
  void raise(const std::string& type, const std::string& token = "") {
    MyPushEvent e(type);
    e.token = token;
    dispatchEvent(e);
  }

  Description description;
};

class FakeTracking : public MyIDFAFacility {
 public:
  std::string status = NOT_DETERMINED;
  std::vector<std::string> asked;
  StatusAnswer pendingAnswer;
  IdComplete pendingComplete;
  IdError pendingError;

  std::string version() override { return "fake"; }
  bool isSupported() override { return true; }
  std::string authorisationStatus() override { return status; }
  void requestAuthorisation(StatusAnswer answer) override {
    asked.push_back("requestAuthorisation");
    pendingAnswer = std::move(answer);
  }
  void setAuthorisationChanged(StatusAnswer) override {}
  // One pair of callbacks is held at a time, so a second request replaces the first pair before it
  // was answered.
  void getAdvertisingId(IdComplete complete, IdError error) override {
    asked.push_back("getAdvertisingId");
    pendingComplete = std::move(complete);
    pendingError = std::move(error);
  }

  void answer(const std::string& newStatus) {
    status = newStatus;
    // The callback is moved out and the member cleared before the call. A new request made from
    // inside the callback can then store its own answer without it being wiped afterwards, and a
    // second answer() finds nothing to call.
    auto a = std::move(pendingAnswer);
    pendingAnswer = nullptr;
    if (a) a(newStatus);
  }
  void giveId(const std::string& id) {
    auto c = std::move(pendingComplete);
    // Success and failure belong to one request, so answering either way clears both; a failId()
    // after giveId() does nothing.
    pendingComplete = nullptr;
    pendingError = nullptr;
    if (c) c(id, false);
  }
  void failId() {
    auto e = std::move(pendingError);
    pendingComplete = nullptr;
    pendingError = nullptr;
    if (e) e("no id");
  }
};

}  // namespace svctest
