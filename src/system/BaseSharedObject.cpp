/*
 * Gives the base store its neutral bodies: the two static lookups return null and the other
 * operations do nothing, so a caller that gets its store here must check for null.
 */
#include "system/BaseSharedObject.h"

BaseSharedObject* BaseSharedObject::getLocal(const std::string&, const std::vector<std::string>&, const std::string&) {
  return nullptr;
}

BaseSharedObject* BaseSharedObject::getInstance() { return nullptr; }

void BaseSharedObject::close(const std::string&) {}

// The three transfer calls drop their callbacks without running them, so code waiting for a result
// gets none from the base.
void BaseSharedObject::sendSaveCan(const std::string&, const std::string&, ResultCallback) {}
void BaseSharedObject::sendSaveData(SendCallback) {}
void BaseSharedObject::getSaveData(const std::string&, const std::string&, ResultCallback) {}
void BaseSharedObject::selectActionMaster(const std::string&, const Params&) {}
void BaseSharedObject::selectAction(const std::string&, const Params&) {}
void BaseSharedObject::execute(const std::string&, const Params&) {}
void BaseSharedObject::traceFlush(bool) {}
void BaseSharedObject::traceRow(const Row&) {}
void BaseSharedObject::deleteAction(const std::string&, const std::string&, const Params&) {}
void BaseSharedObject::updateAction(const std::string&, const Values&, const std::string&, const Params&) {}
void BaseSharedObject::insertAction(const std::string&, const Values&) {}
