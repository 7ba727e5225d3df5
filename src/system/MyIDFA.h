// Tracking authorisation and the advertising identifier. The opt-in chain asks for
// the authorisation as one of its steps and fetches the identifier; the life cycle
// passes the identifier to the ad manager. Each request and each fetch calls its
// callback exactly once. On Windows (this desktop build) the fetch gives the stand-in
// "dummy-idfa" one second after it starts.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/timer.h"
#include "system/MyIDFAFacility.h"
#include "system/SystemBaseClass.h"

class MyIDFA : public SystemBaseClass {
 public:
  static inline const std::string ZERO_IDFA = "00000000-0000-0000-0000-000000000000";
  static inline const std::string DUMMY_IDFA = "dummy-idfa";
  static constexpr double DUMMY_DELAY_MS = 1000;

  explicit MyIDFA(bool enableDebugLog = false, std::shared_ptr<tessel::IFLogger> logger = nullptr,
                  std::shared_ptr<MyIDFAFacility> facility = nullptr);
  ~MyIDFA() override;

  // The identifier, "" while there is none.
  virtual std::string idfa() const { return idfa_.value_or(""); }
  virtual bool hasAuthorisation() const;
  virtual std::string authorisationStatus() const;
  virtual bool isAuthorisationRequired() const;
  bool hasIDFA() const { return idfa_.has_value(); }
  bool hasValidIDFA() const;

  // Asks the player when the status is not yet decided.
  virtual void requestAuthorisation(std::function<void()> callback);
  // Every caller of a fetch that is still running is answered when it ends.
  virtual void getIDFA(std::function<void()> callback);

 private:
  void dummyGetIDFA();
  void finishFetch();

  std::shared_ptr<MyIDFAFacility> facility_;
  std::optional<std::string> idfa_;
  platform::TimerId dummyGetIDFATimer_ = 0;
  std::function<void()> authorisationCallback_;
  std::vector<std::function<void()>> idfaCallbacks_;
  bool fetching_ = false;
  // Lets answers that arrive after this object is gone find nothing to call.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
