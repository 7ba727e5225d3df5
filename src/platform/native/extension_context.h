// Native extensions: services outside the program (ad mediation, attribution,
// consent) reached by an extension id and named calls, answering with status events.
//
// An extension is installed in the registry with its descriptor and a factory for
// the object that answers its calls. A context is opened per extension id; its
// calls run at once and return their result, while the status events the handler
// raises are queued and reach the context's listeners on a later turn, one at a
// time, in the order they were raised. An id that nothing installed opens no context.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/event.h"
#include "platform/event_dispatcher.h"
#include "platform/value.h"

namespace platform::native {

// A status event of an extension: a code (what happened) and a level (its details).
class StatusEvent : public Event {
 public:
  static inline const std::string STATUS = "status";

  StatusEvent(std::string code, std::string level) : Event(STATUS), code_(std::move(code)), level_(std::move(level)) {}
  std::shared_ptr<Event> clone() const override { return std::make_shared<StatusEvent>(*this); }

  const std::string& code() const { return code_; }
  const std::string& level() const { return level_; }

 private:
  std::string code_;
  std::string level_;
};

// An error of the extension layer: a missing extension or descriptor.
class ExtensionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  static inline const std::string NAME = "ExtensionError";
};

// The object behind one open context: answers the named calls.
class ExtensionHandler {
 public:
  // Raises a status event towards the context (delivered on a later turn).
  using StatusEmitter = std::function<void(const std::string& code, const std::string& level)>;

  virtual ~ExtensionHandler() = default;
  // A call the handler does not know answers undefined.
  virtual Value call(const std::string& functionName, const std::vector<Value>& args) = 0;
  virtual void dispose() {}
};

// What the installed extension tells about itself.
struct ExtensionDescriptor {
  std::string id;
  std::string versionNumber;
};

class ExtensionRegistry {
 public:
  using Factory = std::function<std::unique_ptr<ExtensionHandler>(const std::string& contextType,
                                                                  ExtensionHandler::StatusEmitter emit)>;

  // Installs (or replaces) the extension of descriptor.id.
  static void install(const ExtensionDescriptor& descriptor, Factory factory);
  static void uninstall(const std::string& extensionId);
  static bool isInstalled(const std::string& extensionId);
  // Throws ExtensionError when no extension of that id is installed.
  static ExtensionDescriptor descriptor(const std::string& extensionId);
};

class ExtensionContext : public EventDispatcher {
 public:
  // A new context, or null when no extension of that id is installed.
  static std::shared_ptr<ExtensionContext> createExtensionContext(const std::string& extensionId,
                                                                  const std::string& contextType = "");

  ~ExtensionContext() override;

  const std::string& extensionId() const { return extensionId_; }
  bool isDisposed() const { return !handler_; }

  // Runs the named call at once. A disposed context answers undefined.
  Value call(const std::string& functionName, const std::vector<Value>& args = {});
  // Releases the handler; events still queued are dropped.
  void dispose();

  // Events raised and not yet delivered.
  size_t pendingEvents() const { return queue_.size(); }

 private:
  explicit ExtensionContext(std::string extensionId) : extensionId_(std::move(extensionId)) {}
  void enqueue(const std::string& code, const std::string& level);
  void deliver();

  std::string extensionId_;
  std::unique_ptr<ExtensionHandler> handler_;
  std::deque<std::pair<std::string, std::string>> queue_;
  bool deliveryScheduled_ = false;
};

}  // namespace platform::native
