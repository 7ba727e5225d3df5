#include "script/label_audit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "platform/bitmap.h"
#include "platform/clip_symbol.h"
#include "platform/display_container.h"
#include "platform/movie_clip.h"
#include "platform/shape.h"
#include "platform/sprite.h"
#include "platform/text/text_field.h"

namespace script {

namespace {

const double kSlack = 1;      // a pixel of rounding either way
const double kOpaque = 0.5;   // a shape this solid hides what it covers
const double kCurtain = 0.3;  // a whole-screen shape this solid starts a new layer
// A solid shape of another symbol this large (a zoomed-in view, a finish sign, an inner
// panel) stands over the play as a popup does: the player looks at it, and what peeks
// out of a label below it is not there to be read while it stands. One that the rest of
// its scene is drawn over (the water of a tank, a floor) is scenery, not a popup: what
// it covers of a label is covered.
const double kPanelShare = 1.0 / 6;

struct Cover {
  Rect rect;
  uint32_t rgb;
  double alpha;
  int order, layer;
  std::string art;  // the art symbol that draws it
  bool panel = false;
  const DisplayObject* artClip = nullptr;  // the placed symbol that draws it
};

// An outline (a check's ring, a frame's border): in the way of what its lines cross.
struct Ring {
  Rect rect;
  double thickness;
  double alpha;
  int order, layer;
  std::string art;
};

// Whether a line of the ring (its stroke as thick as drawn) runs through the inside of
// the rectangle.
bool crosses(const Ring& ring, const Rect& r) {
  const Rect& o = ring.rect;
  const double half = ring.thickness / 2;
  auto spans = [](double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0) > 2 * kSlack; };
  auto within = [&](double edge, double lo, double hi) { return edge + half > lo + kSlack && edge - half < hi - kSlack; };
  bool vertical = spans(o.y, o.bottom(), r.y, r.bottom()) && (within(o.x, r.x, r.right()) || within(o.right(), r.x, r.right()));
  bool horizontal =
      spans(o.x, o.right(), r.x, r.right()) && (within(o.y, r.y, r.bottom()) || within(o.bottom(), r.y, r.bottom()));
  return vertical || horizontal;
}

struct Label {
  std::string where, text;
  Rect inked, shape;
  double size;
  bool fits;
  uint32_t ink;                   // RGB
  std::optional<uint32_t> ground;  // RGB of its own solid box, when it has one
  int order, layer;
  std::string art = {};
  const DisplayObject* owner = nullptr;
  uint32_t behind = 0;  // RGB a person sees behind its middle
  bool grounded = false;  // something solid lies there
};

uint32_t transformed(uint32_t rgb, const ColorTransform& ct) {
  auto channel = [](uint32_t v, double mult, double offset) {
    return static_cast<uint32_t>(std::clamp(std::lround(v * mult + offset), 0L, 255L));
  };
  return (channel((rgb >> 16) & 0xff, ct.redMultiplier, ct.redOffset) << 16) |
         (channel((rgb >> 8) & 0xff, ct.greenMultiplier, ct.greenOffset) << 8) |
         channel(rgb & 0xff, ct.blueMultiplier, ct.blueOffset);
}

double alphaOf(uint32_t argb, double objectAlpha, const ColorTransform& ct) {
  double a = ((argb >> 24) & 0xff) / 255.0 * objectAlpha;
  return std::clamp(a * ct.alphaMultiplier + ct.alphaOffset / 255.0, 0.0, 1.0);
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.right() <= outer.right() + kSlack &&
         inner.bottom() <= outer.bottom() + kSlack;
}

// Whether two rectangles share more than a sliver.
bool overlap(const Rect& a, const Rect& b) {
  double w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
  double h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
  return w > 2 * kSlack && h > 2 * kSlack;
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

std::string rectText(const Rect& r) {
  return "(" + number(r.x) + ", " + number(r.y) + ", " + number(r.width) + " x " + number(r.height) + ")";
}

class Walk {
 public:
  explicit Walk(const LabelAuditSettings& settings) : settings_(settings) {}

  void visit(const DisplayObject& obj, const Matrix& parent, double parentAlpha, const ColorTransform& parentCt,
             const std::string& path, bool root, const std::string& parentArt = "", bool parentMoving = false) {
    if (!root && !obj.visible) return;
    if (!root && settings_.leaveOut && settings_.leaveOut(obj)) return;
    Matrix m = root ? parent : parent * obj.localMatrix();
    ColorTransform ct = root ? parentCt : parentCt.concat(obj.colorTransform);
    double alpha = root ? parentAlpha : parentAlpha * obj.alpha;
    if (alphaOf(0xff000000, alpha, ct) <= 0.02) return;
    std::string art = parentArt;
    bool moving = parentMoving;
    if (auto* clip = const_cast<DisplayObject&>(obj).asMovieClip(); clip && clip->symbol()) {
      art = clip->symbol()->className;
      moving = moving || (clip->isPlaying() && clip->symbol()->hasKeys);
    }
    if (moving) {
      // Neither read nor in the way until it rests.
      return;
    }
    const int firstOrder = order_;
    const DisplayObject* parentArtClip = artClip_;
    if (auto* clip = const_cast<DisplayObject&>(obj).asMovieClip(); clip && clip->symbol()) artClip_ = &obj;
    art_ = art;
    owner_ = &obj;
    std::string where = obj.name.empty() || obj.name.rfind("instance", 0) == 0 ? path
                        : path.empty()                                         ? obj.name
                                                                               : path + "." + obj.name;
    const Graphics* g = nullptr;
    if (auto* sprite = dynamic_cast<const Sprite*>(&obj)) g = &sprite->graphics;
    if (auto* shape = dynamic_cast<const Shape*>(&obj)) g = &shape->graphics;
    double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (g) {
      std::optional<uint32_t> ownGround;
      for (auto& [rect, argb] : g->fills()) {
        double a = alphaOf(argb, alpha, ct);
        uint32_t rgb = transformed(argb & 0xffffff, ct);
        addCover(m.mapRect(rect), rgb, a);
        if (a >= kOpaque) ownGround = rgb;
      }
      for (auto& line : g->outlines()) {
        double a = alphaOf(line.argb, alpha, ct);
        if (a > 0.02) rings_.push_back({m.mapRect(line.rect), line.thickness * scale, a, order_++, layer_, art_});
      }
      // Placed as drawn: a caption of a shape partly off the screen shows in its part on it.
      auto placements = settings_.alone ? g->captionPlacements(platform::fontEngine())
                                        : g->captionPlacements(platform::fontEngine(), m, settings_.screen);
      for (auto& p : placements) {
        addLabel({where, p.text, m.mapRect(p.inked), m.mapRect(p.area), p.size * scale, p.fits,
                  transformed(p.argb & 0xffffff, ct), ownGround, 0, 0});
      }
    } else if (auto* bitmap = dynamic_cast<const Bitmap*>(&obj)) {
      if (bitmap->bitmapData && !bitmap->bitmapData->disposed()) {
        const BitmapData& data = *bitmap->bitmapData;
        // A placeholder picture's ground shows just inside its frame, beside the caption.
        uint32_t groundPixel = data.getPixel32(std::min(3, data.width() / 2), data.height() / 2);
        uint32_t ground = transformed(groundPixel & 0xffffff, ct);
        addCover(m.mapRect(data.rect()), ground, alphaOf(groundPixel, alpha, ct));
        if (!data.captionArea.isEmpty()) {
          addLabel({where, data.caption, m.mapRect(data.captionArea), m.mapRect(data.rect()), data.captionSize * scale,
                    true, inkOf(data, ground), ground, 0, 0});
        }
      }
    } else if (auto* field = dynamic_cast<const platform::TextField*>(&obj)) {
      std::string text = field->text();
      if (field->background) addCover(m.mapRect(field->ownBounds()), field->backgroundColor, alpha);
      if (text.find_first_not_of(" \r\n\t") != std::string::npos) {
        platform::TextFormat format = field->getTextFormat();
        bool fits = field->textWidth() <= field->fieldWidth() - 4 + kSlack &&
                    field->textHeight() <= field->fieldHeight() - 4 + kSlack;
        if (field->autoSize != "none") fits = true;  // the box grows with its text
        addLabel({where, text, m.mapRect(field->textBounds()), m.mapRect(field->ownBounds()),
                  format.size * field->drawnScale() * scale, fits, transformed(format.color, ct),
                  field->background ? std::optional<uint32_t>(field->backgroundColor) : std::nullopt, 0, 0});
      }
    }
    if (auto* c = obj.asContainer()) {
      for (auto& child : c->children()) {
        if (settings_.alone && placedSymbol(*child)) continue;
        visit(*child, m, alpha, ct, where, false, art, moving);
      }
    }
    drawn_[&obj] = {firstOrder, order_};
    artClip_ = parentArtClip;
  }

  // A panel stands over the play only while nothing else of its scene (what its symbol's
  // parent draws after it) is drawn over it.
  void settlePanels() {
    for (Cover& panel : covers_) {
      if (!panel.panel || !panel.artClip || !panel.artClip->parent()) continue;
      auto own = drawn_.find(panel.artClip);
      auto scene = drawn_.find(panel.artClip->parent());
      if (own == drawn_.end() || scene == drawn_.end()) continue;
      auto laterInScene = [&](int order, int layer, const Rect& rect) {
        return layer == panel.layer && order >= own->second.second && order < scene->second.second &&
               overlap(rect, panel.rect);
      };
      for (const Cover& c : covers_)
        if (laterInScene(c.order, c.layer, c.rect)) panel.panel = false;
      for (const Label& l : labels_)
        if (laterInScene(l.order, l.layer, l.inked)) panel.panel = false;
    }
  }

  // A symbol of its own placed inside another (pictures are always symbols).
  static bool placedSymbol(const DisplayObject& child) {
    if (dynamic_cast<const Bitmap*>(&child)) return true;
    auto* clip = const_cast<DisplayObject&>(child).asMovieClip();
    return clip && clip->symbol();
  }

  std::vector<const DisplayObject*> owners() const {
    std::vector<const DisplayObject*> out;
    for (auto& l : labels_) out.push_back(l.owner);
    return out;
  }

  std::vector<LabelProblem> problems() const {
    std::vector<LabelProblem> out;
    auto report = [&](const Label& l, const std::string& what, std::vector<Rect> inTheWay = {}) {
      out.push_back({l.where, l.text, what, l.art, l.inked, l.shape, std::move(inTheWay), l.owner});
    };
    for (size_t i = 0; i < labels_.size(); ++i) {
      const Label& l = labels_[i];
      // Points spread over the text: each hidden by a solid shape drawn later, or not.
      std::vector<const Cover*> over;
      int hidden = 0;
      bool underPanel = false;
      const int kCols = 12, kRows = 4;
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
          const double px = l.inked.x + l.inked.width * (c + 0.5) / kCols;
          const double py = l.inked.y + l.inked.height * (r + 0.5) / kRows;
          const Cover* hit = nullptr;
          for (const Cover& cover : covers_) {
            if (cover.layer == l.layer && cover.order > l.order && cover.alpha >= kOpaque &&
                cover.rect.contains(px, py)) {
              hit = &cover;
              break;
            }
          }
          if (!hit) continue;
          if (hit->panel && hit->art != l.art) underPanel = true;
          ++hidden;
          if (std::find(over.begin(), over.end(), hit) == over.end()) over.push_back(hit);
        }
      }
      if (hidden == kCols * kRows && !settings_.alone) continue;  // wholly behind something: not to be read now
      if (underPanel && !settings_.alone) continue;
      if (!l.fits) report(l, "does not fit its shape");
      else if (!inside(l.inked, l.shape)) report(l, "runs out of its shape");
      if (!settings_.alone && !inside(l.inked, settings_.screen)) report(l, "runs past the edge of the screen");
      if (l.size < settings_.smallestSize - 0.01) report(l, "is drawn at " + number(l.size) + " px");
      const double ratio = platform::contrastRatio(l.ink, l.behind);
      // On its own, a symbol with nothing of its own behind a label leaves its ground to
      // where it is placed.
      if ((l.grounded || !settings_.alone) && ratio < settings_.leastContrast)
        report(l, "can hardly be told from what lies behind it (" + number(ratio) + ":1)");
      if (settings_.alone) continue;
      if (hidden > 0) {
        std::vector<Rect> rects;
        for (const Cover* c : over) rects.push_back(c->rect);
        report(l, "is partly covered by a shape drawn over it at " + rectText(rects.front()) +
                      (over.front()->art.empty() ? "" : " (art " + over.front()->art + ")"),
               rects);
      }
      for (const Ring& ring : rings_) {
        if (ring.layer == l.layer && ring.order > l.order && ring.alpha >= kOpaque && crosses(ring, l.inked))
          report(l, "is crossed by a line drawn over it at " + rectText(ring.rect) +
                        (ring.art.empty() ? "" : " (art " + ring.art + ")"),
                 {ring.rect});
      }
      for (size_t j = i + 1; j < labels_.size(); ++j) {
        const Label& o = labels_[j];
        if (o.layer == l.layer && overlap(l.inked, o.inked) && !hiddenUnder(o, l))
          report(l, "runs into \"" + o.text + "\" (" + o.where + ")", {o.inked});
      }
    }
    return out;
  }

 private:
  static uint32_t inkOf(const BitmapData& data, uint32_t ground) {
    // The picture's caption ink is the colour farthest from its ground inside the area.
    uint32_t best = ground;
    double bestRatio = 1;
    const Rect& r = data.captionArea;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); y += 2) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); x += 2) {
        uint32_t px = data.getPixel32(x, y);
        if (((px >> 24) & 0xff) < 0xc0) continue;
        double ratio = platform::contrastRatio(px & 0xffffff, ground);
        if (ratio > bestRatio) {
          bestRatio = ratio;
          best = px & 0xffffff;
        }
      }
    }
    return best;
  }

  void addCover(const Rect& rect, uint32_t rgb, double alpha) {
    if (rect.isEmpty() || alpha <= 0.02) return;
    const Rect& s = settings_.screen;
    bool curtain = alpha >= kCurtain && rect.x <= s.x + kSlack && rect.y <= s.y + kSlack &&
                   rect.right() >= s.right() - kSlack && rect.bottom() >= s.bottom() - kSlack;
    if (curtain) ++layer_;
    bool panel = !curtain && rect.width * rect.height >= kPanelShare * s.width * s.height;
    covers_.push_back({rect, rgb, alpha, order_++, layer_, art_, panel, artClip_});
  }

  void addLabel(Label label) {
    label.art = art_;
    // Not on the screen: nobody reads it.
    if (!settings_.alone && !label.inked.intersects(settings_.screen)) return;
    label.order = order_++;
    label.layer = layer_;
    label.owner = owner_;
    label.behind = behindMiddle(label.inked, label.grounded);
    labels_.push_back(std::move(label));
  }

  // Whether the later label's own solid box hides the earlier one where they meet (then
  // the earlier is covered, not written over).
  bool hiddenUnder(const Label& later, const Label& earlier) const {
    if (!later.ground) return false;
    Rect meet{std::max(later.inked.x, earlier.inked.x), std::max(later.inked.y, earlier.inked.y), 0, 0};
    meet.width = std::min(later.inked.right(), earlier.inked.right()) - meet.x;
    meet.height = std::min(later.inked.bottom(), earlier.inked.bottom()) - meet.y;
    return inside(meet, later.shape);
  }

  // What a person sees behind the middle of the label: every shape drawn before it
  // there, each over the ones below as solid as it is, on a light panel where nothing
  // solid lies below.
  uint32_t behindMiddle(const Rect& inked, bool& grounded) const {
    const double cx = inked.x + inked.width / 2, cy = inked.y + inked.height / 2;
    uint32_t seen = platform::kUsualPanelRgb;
    for (const Cover& c : covers_) {
      if (!c.rect.contains(cx, cy)) continue;
      seen = platform::blendRgb(c.rgb, seen, c.alpha);
      if (c.alpha >= kOpaque) grounded = true;
    }
    return seen;
  }


  const LabelAuditSettings& settings_;
  std::vector<Cover> covers_;
  std::vector<Ring> rings_;
  std::vector<Label> labels_;
  int order_ = 0;
  int layer_ = 0;
  std::string art_;
  const DisplayObject* owner_ = nullptr;
  const DisplayObject* artClip_ = nullptr;
  std::map<const DisplayObject*, std::pair<int, int>> drawn_;  // orders of what each object drew
};

}  // namespace

std::vector<LabelProblem> auditLabels(const DisplayObject& root, const LabelAuditSettings& settings,
                                      std::vector<const DisplayObject*>* read) {
  Walk walk(settings);
  walk.visit(root, root.concatenatedMatrix(), 1, {}, "", true);
  walk.settlePanels();
  if (read) *read = walk.owners();
  return walk.problems();
}

std::string describeLabelProblems(const std::vector<LabelProblem>& problems) {
  std::string out;
  for (auto& p : problems)
    out += "\"" + p.text + "\" (" + (p.where.empty() ? "?" : p.where) + (p.art.empty() ? "" : ", art " + p.art) + ") " +
           p.what + "\n";
  return out;
}

void LabelAuditRecord::look(const DisplayObject& root, const LabelAuditSettings& settings, const std::string& moment) {
  ++looks_;
  for (auto& p : auditLabels(root, settings)) {
    // The same fault where the label has moved on (a scrolling stage) is the same fault:
    // places in the text are left out of its key.
    std::string key = p.art + "|" + p.where + "|" + p.text + "|";
    for (char c : p.what)
      if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') key += c;
    if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) continue;
    keys_.push_back(key);
    problems_.emplace_back(moment, p);
  }
}

std::string LabelAuditRecord::describe() const {
  std::string out;
  for (auto& [moment, p] : problems_) {
    std::string line = describeLabelProblems({p});
    line.insert(line.size() - 1, "; its ink " + rectText(p.inked) + " in " + rectText(p.shape));
    out += moment + ": " + line;
  }
  return out;
}

}  // namespace script
