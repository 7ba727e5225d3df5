// A stand-in for the native side of the consent SDK: it records every named call,
// answers from a table the test fills, and raises status events on request (they
// reach the facade on the next turn, as the extension layer delivers them).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/native/extension_context.h"
#include "platform/value.h"

namespace umptest {

struct NativeSide {
  std::vector<std::pair<std::string, std::vector<platform::Value>>> calls;
  std::map<std::string, platform::Value> answers;
  // Status events raised in answer to a call, by the call's name.
  std::map<std::string, std::pair<std::string, std::string>> replies;
  platform::native::ExtensionHandler::StatusEmitter emit;

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.first);
    return out;
  }
};

class FakeHandler : public platform::native::ExtensionHandler {
 public:
  explicit FakeHandler(std::shared_ptr<NativeSide> side) : side_(std::move(side)) {}
  platform::Value call(const std::string& name, const std::vector<platform::Value>& args) override {
    side_->calls.emplace_back(name, args);
    if (auto r = side_->replies.find(name); r != side_->replies.end() && side_->emit)
      side_->emit(r->second.first, r->second.second);
    auto it = side_->answers.find(name);
    return it == side_->answers.end() ? platform::Value() : it->second;
  }

 private:
  std::shared_ptr<NativeSide> side_;
};

inline std::shared_ptr<NativeSide> installFake(const std::string& id, const std::string& version = "2.1.0") {
  auto side = std::make_shared<NativeSide>();
  platform::native::ExtensionRegistry::install(
      {id, version}, [side](const std::string&, platform::native::ExtensionHandler::StatusEmitter emit) {
        side->emit = std::move(emit);
        return std::make_unique<FakeHandler>(side);
      });
  return side;
}

}  // namespace umptest
