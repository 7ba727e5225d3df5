/*
 * Reads and writes of the save store go through the application object, which the constructor
 * looks up once and does not look up again. Disposal drops that link, so from then on reads give
 * the caller's default and flushes do nothing.
 */
#include "system/SystemBaseClass.h"

#include <utility>

#include "Main.h"
#include "system/BaseSharedObject.h"

namespace {
BaseSharedObject* storeOf(Main* main) { return main ? main->so : nullptr; }
}  // namespace

SystemBaseClass::SystemBaseClass(std::string name, bool enableDebugLog, std::shared_ptr<tessel::IFLogger> logger)
    : BaseClass(std::move(name), enableDebugLog, std::move(logger)), main(Main::getInstance()) {}

void SystemBaseClass::dispose() {
  main = nullptr;
  isDisposed = true;
}

// dispose() is virtual, so a subclass's own clean-up runs here first, before the base's exit.
void SystemBaseClass::exit() {
  dispose();
  BaseClass::exit();
}

void SystemBaseClass::onActivate() {
  BaseClass::onActivate();
  isActive = true;
}

void SystemBaseClass::onDeactivate() {
  BaseClass::onDeactivate();
  isActive = false;
}

platform::Value SystemBaseClass::getFromDB(const std::string& key, const platform::Value& defaultValue) const {
  BaseSharedObject* so = storeOf(main);
  if (!so) return defaultValue;
  auto it = so->data.find(key);
  // A stored null counts as absent, so callers get their default and need no null check.
  if (it == so->data.end() || it->second.isNullish()) return defaultValue;
  return it->second;
}

// Without a store (a disposed service, or one built before the application object)
// the value would vanish unseen; say so.
void SystemBaseClass::setForDB(const std::string& key, const platform::Value& value, bool flush) {
  BaseSharedObject* so = storeOf(main);
  if (!so) {
    logWarning("setForDB() @ No save store; \"" + key + "\" is not kept.");
    return;
  }
  so->data[key] = value;
  if (flush) flushDB();
}

void SystemBaseClass::flushDB() {
  if (BaseSharedObject* so = storeOf(main)) so->flush();
}
