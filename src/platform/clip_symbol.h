// The definition of a clip or bitmap symbol as the art manifest declares it: frame
// count, labels, placeholder look, named children on frame ranges and frame scripts.
// Instances read their definition; they never change it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ClipSymbol;

// One step of a frame script.
struct ScriptStep {
  enum class Op {
    HideSelf,
    ShowSelf,
    HideChild,
    ShowChild,
    Stop,
    GotoAndStop,
    GotoAndPlay,       // frame number
    GotoLabelAndPlay,  // label
    PlayChild,
    ChildGotoAndPlay,
    StopChild,  // the named child stays on the frame it stands on
    Place,
    RemoveSelf,
    Glue,  // art-tool glue for layers, colour effects and tweens; does nothing here
  };
  Op op = Op::Glue;
  std::string child;
  std::string label;
  int frame = 0;
  double x = 0, y = 0, scaleX = 1, scaleY = 1;

  std::string describe() const;
};

// The placeholder drawing: a filled box with a caption.
struct PlaceholderBox {
  double x = 0, y = 0, width = 0, height = 0;
  uint32_t argb = 0xff808080;
  std::string caption;
  double captionSize = 16;
  uint32_t captionArgb = 0;  // 0: dark on light boxes, light on dark ones
  // Where the caption sits in the box, as fractions of the room left over (0 left or
  // top, 1 right or bottom); below 0: the usual place.
  double captionAlignX = -1, captionAlignY = -1;
  bool outline = false;
};

// A text field placed by the art.
struct TextPlacement {
  double width = 100, height = 30;
  double size = 24;
  uint32_t color = 0x000000;
  std::string align = "left";
  std::string text;
  bool wordWrap = false;
  bool bold = false;
};

// Where a child stands on one of its keyframes.
struct ChildKey {
  int frame = 1;
  std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
  std::optional<bool> visible;
  bool tween = false;  // move smoothly to the next key
};

struct ChildPlacement {
  std::string symbolName;              // empty: an inline box, text or empty clip
  const ClipSymbol* symbol = nullptr;  // resolved after loading
  std::string name;                    // instance name
  int firstFrame = 1, lastFrame = 1;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  std::optional<PlaceholderBox> box;    // inline look of an anonymous clip
  std::optional<TextPlacement> text;    // a text field
  std::vector<ChildKey> keys;
};

struct ClipSymbol {
  enum class Kind { Clip, Bitmap };
  std::string className;
  std::string sourceFile;
  Kind kind = Kind::Clip;
  int totalFrames = 1;
  std::vector<std::pair<std::string, int>> labels;  // in frame order
  std::vector<PlaceholderBox> boxes;
  std::vector<ChildPlacement> children;             // bottom to top
  std::vector<std::vector<ScriptStep>> scripts;     // index = frame (0 unused)
  // Frames on which the set of present children differs from the frame before
  // (frame 1 compared with the last frame, for the wrap).
  std::vector<bool> childSetChanges;
  bool hasKeys = false;

  // Bitmap symbols.
  int bitmapWidth = 0, bitmapHeight = 0;
  uint32_t bitmapArgb = 0xffc0c0c0;
  std::string bitmapCaption;
  double bitmapCaptionAlignX = -1, bitmapCaptionAlignY = -1;  // below 0: in the middle

  int frameOfLabel(const std::string& label) const {
    for (auto& [name, frame] : labels)
      if (name == label) return frame;
    return 0;
  }
  bool hasScript(int frame) const {
    return frame > 0 && frame < static_cast<int>(scripts.size()) && !scripts[frame].empty();
  }
};

}  // namespace platform
