#include "platform/render/display_renderer.h"

#include "platform/display_container.h"
#include "platform/render/canvas.h"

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
}

}  // namespace platform
