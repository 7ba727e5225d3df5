#include "platform/render/display_renderer.h"

#include <cmath>
#include <string>

#include "platform/display_container.h"
#include "platform/movie_clip.h"
#include "platform/render/canvas.h"
#include "platform/text/font_engine.h"

namespace platform {

void renderDisplayObject(const DisplayObject& obj, Canvas& canvas, const Matrix& parentMatrix,
                         const ColorTransform& parentCt, double parentAlpha, bool asRoot) {
  if (!asRoot && !obj.visible) return;
  Matrix m = asRoot ? parentMatrix : parentMatrix * obj.localMatrix();
  ColorTransform ct = asRoot ? parentCt : parentCt.concat(obj.colorTransform);
  // Alpha above 1 multiplies on down the tree and is clamped only where pixels are made.
  double alpha = asRoot ? parentAlpha : parentAlpha * obj.alpha;
  if (alpha <= 0 && ct.alphaOffset <= 0) return;
  obj.drawContent(canvas, m, ct, alpha);
  if (auto* c = obj.asContainer()) {
    for (auto& child : c->children()) renderDisplayObject(*child, canvas, m, ct, alpha);
  }
  // Debug look: each clip of several frames shows where its playhead stands.
  if (canvas.showFrames) {
    auto* clip = const_cast<DisplayObject&>(obj).asMovieClip();
    if (clip && clip->totalFrames() > 1) {
      TextStyle style;
      style.size = 12;
      style.color = 0xffff00ff;
      Surface label = canvas.fonts().render(std::to_string(clip->currentFrame()) + "/" + std::to_string(clip->totalFrames()), style);
      Point at = m.apply(0, 0);
      canvas.drawImage(label, Matrix{1, 0, 0, 1, std::round(at.x), std::round(at.y)}, {}, 1.0);
    }
  }
}

}  // namespace platform
