// Draws a display object and everything inside it, honouring visibility, the
// concatenated transform, colour transform and alpha.
#pragma once

#include "platform/color_transform.h"
#include "platform/geom.h"

namespace platform {

class Canvas;
class DisplayObject;

// Draws obj as a child of a parent drawn with (parentMatrix, parentCt, parentAlpha).
// When asRoot is true, obj's own transform, alpha and visibility are ignored (as when
// a bitmap draws an object).
void renderDisplayObject(const DisplayObject& obj, Canvas& canvas, const Matrix& parentMatrix,
                         const ColorTransform& parentCt, double parentAlpha, bool asRoot = false);

}  // namespace platform
