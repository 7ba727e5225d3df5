// Label faults a run shows frame by frame, read on every frame and not only when the
// player presses: each fault once, at the first frame it shows, however far the places
// its message names have moved on since.
#pragma once

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "script/label_audit.h"

class LabelWatch {
 public:
  using Counts = std::function<bool(const script::LabelProblem&)>;
  explicit LabelWatch(Counts counts) : counts_(std::move(counts)) {}

  // Reads every label on the stage at this frame; answers the objects whose labels were read.
  std::vector<const platform::DisplayObject*> look(const platform::DisplayObject& stage, int frame) {
    std::vector<const platform::DisplayObject*> owners;
    for (auto& p : script::auditLabels(stage, {}, &owners))
      if (counts_(p) && seen_.insert(p.where + p.text + withoutFigures(p.what)).second)
        faults_ += "frame " + std::to_string(frame) + ": " + script::describeLabelProblems({p});
    return owners;
  }
  const std::string& faults() const { return faults_; }

 private:
  static std::string withoutFigures(std::string what) {
    what.erase(std::remove_if(what.begin(), what.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }),
               what.end());
    return what;
  }

  Counts counts_;
  std::set<std::string> seen_;
  std::string faults_;
};
