// What a person can read of the labels on screen. Every caption of a placeholder
// shape, caption of a placeholder picture and text field that is shown must lie inside
// its shape and on the screen, be drawn at a readable size, stand out from what lies
// behind it, and be neither written over by another label nor covered by a shape
// drawn above it, nor crossed by the line of an outline drawn above it. A shape over the
// whole screen (a popup's dimmed backdrop, a curtain) puts what lies below it out of the
// comparison: only what stands above it is read. A large panel of another symbol stands
// over the play the same way, unless the rest of its scene is drawn over it (scenery).
// What moves on a clip's timeline just then (a popup opening, a box sliding in) is
// left out: it is read once it rests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/text/label_fit.h"
#include "script/runtime_names.h"

namespace script {

struct LabelProblem {
  std::string where;  // the path of instance names to the label's object
  std::string text;
  std::string what;
  std::string art;  // the art symbol that draws it
  Rect inked, shape;  // on the stage
  std::vector<Rect> inTheWay;  // what covers it or runs into it
  const DisplayObject* owner = nullptr;  // the object that draws it
};

struct LabelAuditSettings {
  Rect screen{0, 0, 640, 1120};
  double smallestSize = platform::kSmallestLabelSize;  // on the stage, after every scale
  double leastContrast = platform::kLeastLabelContrast;  // between the ink and what lies behind it
  // A symbol of the art looked at on its own: its own boxes, pictures and text fields
  // only (the symbols placed in it are looked at on their own), at its own scale, with
  // no screen around it, and no comparison between parts (the code decides which of
  // them show together).
  bool alone = false;
  // Objects left out with all they hold, as if they were not there.
  std::function<bool(const DisplayObject&)> leaveOut;
};

// `read`, when given, receives the object of every label that was read.
std::vector<LabelProblem> auditLabels(const DisplayObject& root, const LabelAuditSettings& settings = {},
                                      std::vector<const DisplayObject*>* read = nullptr);

// One line per problem.
std::string describeLabelProblems(const std::vector<LabelProblem>& problems);

// The labels of a whole run looked at many times (before each input of a play-through):
// each problem once, with the first moment it was seen, so that a label that stays
// wrong for a whole stage is one line, not one a moment.
class LabelAuditRecord {
 public:
  void look(const DisplayObject& root, const LabelAuditSettings& settings, const std::string& moment);
  bool clean() const { return problems_.empty(); }
  int looks() const { return looks_; }
  // One line per problem, with the moment it was first seen.
  std::string describe() const;

 private:
  std::vector<std::pair<std::string, LabelProblem>> problems_;  // moment, problem
  std::vector<std::string> keys_;
  int looks_ = 0;
};

}  // namespace script
