/*
 * Keeps one process-wide table from class name to factory and builds stages from it. Registration
 * writes straight to the table, while questions about it first run the stage list's registration,
 * so callers need no set-up step of their own. A substitute exchanges one entry of the same table
 * for its own lifetime and puts the old state back when it ends.
 */
#include "stage/StageRegistry.h"

#include <map>

#include "stage/STAGE_BASE.h"
#include "stage/StageList.h"
#include "tessel/core/Log.h"

namespace {

const std::string kStageRegistryClass = "StageRegistry";

// The table is built on first use, so a registration finds it ready however early it runs.
std::map<std::string, StageRegistry::Factory>& classes() {
  static std::map<std::string, StageRegistry::Factory> table;
  return table;
}

// The listed classes join before the first question is answered.
std::map<std::string, StageRegistry::Factory>& listed() {
  StageList::registerAll();
  return classes();
}

}  // namespace

bool StageRegistry::add(const std::string& className, Factory factory) {
  if (!factory) return false;
  auto [it, added] = classes().emplace(className, std::move(factory));
  if (!added)
    tessel::Log::logError(kStageRegistryClass, "two stage classes are named " + className + "; the first one stays");
  return added;
}

bool StageRegistry::has(const std::string& className) { return listed().count(className) > 0; }

std::shared_ptr<STAGE_BASE> StageRegistry::create(const std::string& className) {
  auto& table = listed();
  auto it = table.find(className);
  if (it == table.end()) return nullptr;
  return it->second();
}

std::vector<std::string> StageRegistry::classNames() {
  std::vector<std::string> names;
  for (auto& [name, factory] : listed()) names.push_back(name);
  return names;
}

StageRegistry::Substitute::Substitute(std::string className, Factory factory) : className_(std::move(className)) {
  auto& table = listed();
  auto it = table.find(className_);
  // An empty previous_ means the name had no class before; the destructor then erases the entry
  // instead of restoring one.
  if (it != table.end()) previous_ = it->second;
  if (factory) table[className_] = std::move(factory);
  else table.erase(className_);
}

StageRegistry::Substitute::~Substitute() {
  auto& table = classes();
  if (previous_) table[className_] = previous_;
  else table.erase(className_);
}
