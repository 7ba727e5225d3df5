// Stage classes by class name ("STAGE_" + stage tag), as the game scene creates them.
//
// A stage's .cpp names its class once with PIPO_STAGE_CLASS, and src/stage/StageList.cpp
// holds one PIPO_STAGE line per stage class. The list is what makes a stage reachable:
// the game is linked from a static library, and an object file that nothing refers
// to is left out, registrar and all (src/stage/README.md).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class STAGE_BASE;

class StageRegistry {
 public:
  using Factory = std::function<std::shared_ptr<STAGE_BASE>()>;

  // Adds a class; a name that is taken stays with its first class (an error line).
  static bool add(const std::string& className, Factory factory);
  static bool has(const std::string& className);
  // A new stage of that class, or null when there is none.
  static std::shared_ptr<STAGE_BASE> create(const std::string& className);
  static std::vector<std::string> classNames();

  // Puts another class under a name for as long as it lives, and gives the name back
  // afterwards (tests play their own stages under the tags of the stage table). With
  // no factory the name has no class meanwhile (a stage played as a stand-in).
  class Substitute {
   public:
    Substitute(std::string className, Factory factory);
    ~Substitute();
    Substitute(const Substitute&) = delete;
    Substitute& operator=(const Substitute&) = delete;

   private:
    std::string className_;
    Factory previous_;
  };
};

// In a stage's .cpp, after its class: defines the link function that StageList.cpp calls.
#define PIPO_STAGE_CLASS(cls)                                                        \
  void pipoStageLink_##cls() {                                                       \
    StageRegistry::add(#cls, [] { return std::shared_ptr<STAGE_BASE>(std::make_shared<cls>()); }); \
  }
