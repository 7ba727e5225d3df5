/*
 * Opens contexts on the handlers that installed factories make, passes calls straight through, and
 * holds status events in a queue until a zero-delay timer delivers them. A non-null handler_ is
 * what marks a context as open: without it, calls, new events and the rest of a batch are turned
 * away. The emitter and the timer hold weak pointers, so neither keeps a context alive.
 */
#include "platform/native/extension_context.h"

#include <map>

#include "platform/timer.h"
#include "platform/trace.h"

namespace platform::native {

namespace {

struct Installed {
  ExtensionDescriptor descriptor;
  ExtensionRegistry::Factory factory;
};

std::map<std::string, Installed>& installedExtensions() {
  // Built on first use, so an install() during static initialisation finds the map ready.
  static std::map<std::string, Installed> extensions;
  return extensions;
}

}  // namespace

void ExtensionRegistry::install(const ExtensionDescriptor& descriptor, Factory factory) {
  installedExtensions()[descriptor.id] = Installed{descriptor, std::move(factory)};
}

void ExtensionRegistry::uninstall(const std::string& extensionId) { installedExtensions().erase(extensionId); }

bool ExtensionRegistry::isInstalled(const std::string& extensionId) { return installedExtensions().count(extensionId) > 0; }

ExtensionDescriptor ExtensionRegistry::descriptor(const std::string& extensionId) {
  auto it = installedExtensions().find(extensionId);
  if (it == installedExtensions().end()) throw ExtensionError("extension " + extensionId + " is not installed");
  return it->second.descriptor;
}

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(const std::string& extensionId,
                                                                           const std::string& contextType) {
  auto it = installedExtensions().find(extensionId);
  if (it == installedExtensions().end() || !it->second.factory) return nullptr;
  std::shared_ptr<ExtensionContext> context(new ExtensionContext(extensionId));
  std::weak_ptr<ExtensionContext> weak = context;
  // handler_ is set only once the factory returns, so an event raised inside the factory is not
  // queued.
  context->handler_ = it->second.factory(contextType, [weak](const std::string& code, const std::string& level) {
    if (auto self = weak.lock()) self->enqueue(code, level);
  });
  if (!context->handler_) return nullptr;
  return context;
}

ExtensionContext::~ExtensionContext() {
  // Events raised from here on are lost, since the emitter's weak pointer no longer locks.
  if (handler_) handler_->dispose();
}

Value ExtensionContext::call(const std::string& functionName, const std::vector<Value>& args) {
  if (!handler_) {
    trace("[ExtensionContext] <WARNING> call() @ " + functionName + ": the context is disposed");
    return Value();
  }
  return handler_->call(functionName, args);
}

void ExtensionContext::dispose() {
  queue_.clear();
  if (!handler_) return;
  // Moved out first, so that a dispose() or an event coming from inside the handler's own
  // dispose() finds the context closed.
  auto handler = std::move(handler_);
  handler->dispose();
}

// Events go out from the timers of a later turn, never inside the call that raised them.
void ExtensionContext::enqueue(const std::string& code, const std::string& level) {
  if (!handler_) return;
  queue_.emplace_back(code, level);
  // One timer serves the whole queue: three events raised in one turn share one delivery.
  if (deliveryScheduled_) return;
  deliveryScheduled_ = true;
  std::weak_ptr<EventDispatcher> weak = weak_from_this();
  setTimeout([weak] {
    if (auto self = std::static_pointer_cast<ExtensionContext>(weak.lock())) self->deliver();
  }, 0);
}

void ExtensionContext::deliver() {
  // Cleared before dispatching, so an event raised by a listener schedules a timer of its own.
  deliveryScheduled_ = false;
  // Events raised by the listeners wait for the next turn.
  std::deque<std::pair<std::string, std::string>> batch;
  batch.swap(queue_);
  auto keep = weak_from_this().lock();
  for (auto& [code, level] : batch) {
    // A listener may dispose the context, and dispose() cannot reach this local batch.
    if (!handler_) return;
    StatusEvent event(code, level);
    dispatchEvent(event);
  }
}

}  // namespace platform::native
