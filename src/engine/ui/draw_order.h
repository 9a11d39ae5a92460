#pragma once
// The order in which graphics are drawn, back to front: scenes in load order, each scene's roots
// in order, every object before its children (pre-order), later siblings on top. Inactive objects
// and disabled graphics are skipped. The renderer draws in this order; the ray-caster takes the
// last hit as the topmost.
#include <functional>
#include <optional>

#include "engine/math.h"

namespace engine {

class Engine;
class Graphic;

// `clip`: the intersection of the rectangles of the masks above the graphic (none: unclipped).
using GraphicVisitor = std::function<void(Graphic& graphic, const std::optional<Rect>& clip)>;
void ForEachGraphicInDrawOrder(const Engine& engine, const GraphicVisitor& visit);

// The same graphics the other way round, topmost first, until `found` says yes: the first one it
// accepts, or null. A ray-cast stops at the first hit instead of walking everything below it.
using GraphicTest = std::function<bool(Graphic& graphic, const std::optional<Rect>& clip)>;
Graphic* FindTopmostGraphic(const Engine& engine, const GraphicTest& found);

// The overlap of two rectangles; its width or height is negative when they do not meet,
// so that it contains no point.
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine
