// What the tracking service needs of the tracking-authorisation facility: the
// authorisation status, the request with its answer, and the advertising identifier.
// Each request and each fetch is answered exactly once.
//
// This build has no such facility: its status reads "unsupported" (decided, so the
// opt-in chain asks nothing), and on the desktop the service gives a stand-in
// identifier of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

class MyIDFAFacility {
 public:
  static inline const std::string AUTHORISED = "authorised";
  static inline const std::string NOT_DETERMINED = "not_determined";
  static inline const std::string DENIED = "denied";
  static inline const std::string RESTRICTED = "restricted";
  static inline const std::string UNSUPPORTED = "unsupported";

  using StatusAnswer = std::function<void(const std::string& status)>;
  using IdComplete = std::function<void(const std::string& id, bool limitAdTracking)>;
  using IdError = std::function<void(const std::string& message)>;

  virtual ~MyIDFAFacility() = default;
  virtual std::string version() = 0;
  virtual bool isSupported() = 0;
  virtual std::string authorisationStatus() = 0;
  // Shows the system's request; the answer gets the new status.
  virtual void requestAuthorisation(StatusAnswer answer) = 0;
  // Called with every later status change until cleared (an empty function).
  virtual void setAuthorisationChanged(StatusAnswer listener) = 0;
  virtual void getAdvertisingId(IdComplete complete, IdError error) = 0;

  static std::shared_ptr<MyIDFAFacility> builtIn();
};
